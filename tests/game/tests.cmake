# Tests of the game: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(game_puzzlebank_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/puzzlebank_test.cpp LIBS quorlin_game quorlin_tools)
quorlin_test(game_savedata_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/savedata_test.cpp LIBS quorlin_game)
quorlin_test(game_profile_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile_test.cpp LIBS quorlin_game quorlin_tools)
quorlin_test(game_puzzlechoice_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/puzzlechoice_test.cpp LIBS quorlin_game quorlin_tools)
quorlin_test(game_sound_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_test.cpp LIBS quorlin_game quorlin_tools)
quorlin_test(game_sudoku_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sudoku_test.cpp LIBS quorlin_game quorlin_tools)
quorlin_test(game_wordsearch_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/wordsearch_test.cpp LIBS quorlin_game quorlin_tools)
quorlin_test(game_gameworld_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/gameworld_test.cpp LIBS quorlin_game quorlin_tools)
quorlin_test(game_resourcemanager_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/resourcemanager_test.cpp
  LIBS quorlin_game quorlin_tools)
quorlin_test(game_keyboard_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/keyboard_test.cpp LIBS quorlin_game quorlin_tools)
