# Tests of the game: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(game_puzzlebank_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/puzzlebank_test.cpp LIBS quorlin_game quorlin_tools)
