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
# quorlin_screen_test(<name> SOURCES ... [LIBS ...]): a test of game screens driven through
# tests/support/screen_driver.h, with the fixture sprites of tests/support/ui_fixture.h and
# golden images under tests/golden.
function(quorlin_screen_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  quorlin_test(${name} SOURCES ${ARG_SOURCES} LIBS quorlin_game quorlin_tools PNG::PNG ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host ${PROJECT_SOURCE_DIR}/tests/engine/render)
  target_compile_definitions(${name} PRIVATE QUORLIN_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden"
    QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc")
endfunction()
quorlin_screen_test(game_title_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/title_test.cpp)
quorlin_screen_test(game_combowidget_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/combowidget_test.cpp)
quorlin_screen_test(game_menu_driver_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_driver_test.cpp)
quorlin_screen_test(game_profileui_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/profileui_test.cpp)
quorlin_test(game_menudata_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/menudata_test.cpp LIBS quorlin_game)
quorlin_screen_test(game_frontend_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/frontend_test.cpp)
quorlin_screen_test(game_menuwidget_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/menuwidget_test.cpp)
quorlin_screen_test(game_helpui_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/helpui_test.cpp)
quorlin_screen_test(game_mainmenu_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/mainmenu_test.cpp)
quorlin_screen_test(game_pausemenu_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/pausemenu_test.cpp)
quorlin_screen_test(game_languageui_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/languageui_test.cpp)
# The backdrop's fixture bank is built in the game's arena: 161 icon pictures need more than 24 MiB.
quorlin_test(game_background_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/background_test.cpp
  LIBS quorlin_game quorlin_tools PNG::PNG ENV QUORLIN_MEM1_MIB=64)
target_include_directories(game_background_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host ${PROJECT_SOURCE_DIR}/tests/engine/render)
target_compile_definitions(game_background_test PRIVATE QUORLIN_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden"
  QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc")
quorlin_screen_test(game_sudokuwidget_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sudokuwidget_test.cpp)
quorlin_screen_test(game_hintui_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/hintui_test.cpp)
quorlin_screen_test(game_sudokuui_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sudokuui_test.cpp)
quorlin_screen_test(game_wordsearchwidget_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/wordsearchwidget_test.cpp)
target_include_directories(game_wordsearchwidget_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
quorlin_screen_test(game_wordsearchui_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/wordsearchui_test.cpp)
target_include_directories(game_wordsearchui_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
quorlin_test(game_tuistring_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tuistring_test.cpp LIBS quorlin_game)
quorlin_screen_test(game_tui_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tui_test.cpp)
quorlin_screen_test(game_tui_input_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tui_input_test.cpp)
quorlin_screen_test(game_tui_draw_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tui_draw_test.cpp)
# The system dialogs: drawn through the renderer, driven through the event hub and the remotes.
quorlin_test(game_dialog_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialog_test.cpp LIBS quorlin_game quorlin_tools)
target_include_directories(game_dialog_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host ${PROJECT_SOURCE_DIR}/tests/engine/render)
quorlin_screen_test(game_anagram_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/anagram_test.cpp)
quorlin_screen_test(game_mode_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/mode_test.cpp)
quorlin_screen_test(game_simplypuzzle_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/simplypuzzle_test.cpp)
quorlin_test(game_fitword_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/fitword_test.cpp LIBS quorlin_game quorlin_tools)
target_compile_definitions(game_fitword_test PRIVATE QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc")
add_dependencies(game_fitword_test disc)
quorlin_screen_test(game_fitwordwidget_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/fitwordwidget_test.cpp)
target_include_directories(game_fitwordwidget_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
quorlin_screen_test(game_fitwordui_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/fitwordui_test.cpp)
target_include_directories(game_fitwordui_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(game_fitwordui_test PRIVATE QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc")
add_dependencies(game_fitwordui_test disc)
# The Crossword: its rules, and its widget and screen driven through the screen driver.
quorlin_test(game_crossword_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/crossword_test.cpp LIBS quorlin_game quorlin_tools)
quorlin_screen_test(game_crosswordwidget_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/crosswordwidget_test.cpp)
target_include_directories(game_crosswordwidget_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
quorlin_screen_test(game_crosswordui_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/crosswordui_test.cpp)
target_include_directories(game_crosswordui_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(game_crosswordui_test PRIVATE QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc")
add_dependencies(game_crosswordui_test disc)
quorlin_screen_test(game_tournament_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tournament_test.cpp)
target_include_directories(game_tournament_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
quorlin_screen_test(game_tournamentmenu_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tournamentmenu_test.cpp)
quorlin_screen_test(game_quickblast_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/quickblast_test.cpp)
# Fast and Fun and Head to Head on the mode kit, with their menus.
quorlin_screen_test(game_fastandfun_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/fastandfun_test.cpp)
target_include_directories(game_fastandfun_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
quorlin_screen_test(game_headtohead_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/headtohead_test.cpp)
target_include_directories(game_headtohead_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
# The screens' fixed places against the sample disc's own art (its front-end bank, read whole
# into the game's arena, needs more than 24 MiB there).
quorlin_test(game_screen_art_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/screen_art_test.cpp
  LIBS quorlin_game quorlin_tools PNG::PNG ENV QUORLIN_MEM1_MIB=64)
target_include_directories(game_screen_art_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host ${PROJECT_SOURCE_DIR}/tests/engine/render
  ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(game_screen_art_test PRIVATE QUORLIN_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden"
  QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc" QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc")
add_dependencies(game_screen_art_test disc)
# Texts against what lies under them on the sample disc's own art, over every backdrop look; the
# disc's front-end bank, read whole into the game's arena, needs more than 24 MiB there.
quorlin_test(game_contrast_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/contrast_test.cpp
  LIBS quorlin_game quorlin_tools PNG::PNG ENV QUORLIN_MEM1_MIB=64)
target_include_directories(game_contrast_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host ${PROJECT_SOURCE_DIR}/tests/engine/render)
target_compile_definitions(game_contrast_test PRIVATE QUORLIN_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden"
  QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc" QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc")
add_dependencies(game_contrast_test disc)
