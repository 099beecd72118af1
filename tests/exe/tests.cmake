# Tests of the quorlin program, run as a program: quorlin_test(<name> ...), paths from tests/.
quorlin_test(quorlin_input_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/quorlin_input_test.cpp LIBS sdk)
target_compile_definitions(quorlin_input_test PRIVATE QUORLIN_EXE="$<TARGET_FILE:quorlin>"
  QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc")
add_dependencies(quorlin_input_test quorlin disc)
quorlin_test(quorlin_sound_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/quorlin_sound_test.cpp LIBS sdk)
target_compile_definitions(quorlin_sound_test PRIVATE QUORLIN_EXE="$<TARGET_FILE:quorlin>"
  QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc")
add_dependencies(quorlin_sound_test quorlin disc)
# Settings, options and the disc check, on the sample disc and on folders that are no disc.
quorlin_test(quorlin_settings_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/quorlin_settings_test.cpp LIBS sdk)
target_compile_definitions(quorlin_settings_test PRIVATE QUORLIN_EXE="$<TARGET_FILE:quorlin>"
  QUORLIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc")
add_dependencies(quorlin_settings_test quorlin disc)
# The disc's list of its files: what mkdisc's writer makes, read back by the disc check.
quorlin_test(exe_disc_list_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/disc_list_test.cpp ${PROJECT_SOURCE_DIR}/source/exe/src/disccheck.cpp
  LIBS sdk quorlin_tools)
target_include_directories(exe_disc_list_test PRIVATE ${PROJECT_SOURCE_DIR}/source/exe/src)
# The program's start-up, main loop and remote poll, driven in-process.
quorlin_test(exe_remotepoll_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/remotepoll_test.cpp LIBS quorlin_main)
quorlin_test(exe_mainloop_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/mainloop_test.cpp LIBS quorlin_main quorlin_tools)
target_include_directories(exe_mainloop_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host ${PROJECT_SOURCE_DIR}/tests/engine/render)
quorlin_test(quorlin_startup_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/quorlin_startup_test.cpp
  LIBS quorlin_game quorlin_tools PNG::PNG)
target_include_directories(quorlin_startup_test PRIVATE ${PROJECT_SOURCE_DIR}/tests/game)
target_compile_definitions(quorlin_startup_test PRIVATE QUORLIN_EXE="$<TARGET_FILE:quorlin>"
  QUORLIN_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden")
add_dependencies(quorlin_startup_test quorlin)

# The cost of a main-loop pass (a timed program, not a test).
add_executable(mainloop_bench ${CMAKE_CURRENT_LIST_DIR}/mainloop_bench.cpp)
target_link_libraries(mainloop_bench PRIVATE quorlin_main quorlin_tools quorlin_options)
target_include_directories(mainloop_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
# The strap screen, its frames watched at each retrace.
quorlin_test(exe_strap_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/strap_test.cpp LIBS quorlin_main quorlin_tools)
target_include_directories(exe_strap_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host ${PROJECT_SOURCE_DIR}/tests/engine/render)
# The boot on the sample disc, played by tests/scripts/boot.txt; its frames stay in
# <build>/boot_frames.
quorlin_test(exe_boot_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/boot_test.cpp LIBS sdk PNG::PNG)
target_compile_definitions(exe_boot_test PRIVATE QUORLIN_EXE="$<TARGET_FILE:quorlin>"
  QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc" QUORLIN_BOOT_SCRIPT="${PROJECT_SOURCE_DIR}/tests/scripts/boot.txt"
  QUORLIN_PLAY_SCRIPT="${PROJECT_SOURCE_DIR}/tests/scripts/play.txt"
  QUORLIN_BOOT_FRAMES="${PROJECT_BINARY_DIR}/boot_frames" QUORLIN_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden")
add_dependencies(exe_boot_test quorlin disc)
# Every text of the boot and the play after it against what lies under it: the run made three
# times at once (the disc's fonts, faint ones, the halos' grounds), 6000 frames dumped and
# compared. It takes half a minute in the release build and many under the sanitizers, which
# play the same run in exe_boot_test, so it is labelled "long".
quorlin_test(exe_boot_contrast_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/boot_contrast_test.cpp LIBS sdk quorlin_tools PNG::PNG
  LABELS long PROCESSORS 3)
target_compile_definitions(exe_boot_contrast_test PRIVATE QUORLIN_EXE="$<TARGET_FILE:quorlin>"
  QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc" QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc"
  QUORLIN_BOOT_SCRIPT="${PROJECT_SOURCE_DIR}/tests/scripts/boot.txt"
  QUORLIN_PLAY_SCRIPT="${PROJECT_SOURCE_DIR}/tests/scripts/play.txt")
add_dependencies(exe_boot_contrast_test quorlin disc)
# The game's cost on the sample disc: start to title, frames on a 6x6 and a 9x9 Sudoku screen and
# of a movie, the arenas' peak (a benchmark, not a test).
add_executable(quorlin_bench ${CMAKE_CURRENT_LIST_DIR}/quorlin_bench.cpp)
target_link_libraries(quorlin_bench PRIVATE quorlin_main benchmark::benchmark quorlin_options)
target_compile_definitions(quorlin_bench PRIVATE QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc"
  QUORLIN_BOOT_SCRIPT="${PROJECT_SOURCE_DIR}/tests/scripts/boot.txt")
target_include_directories(quorlin_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
add_dependencies(quorlin_bench disc)
# A new profile and the options page's volumes, end to end on a fixture disc, played by
# tests/scripts/profile_options.txt; its frames stay in <build>/profile_options_frames.
quorlin_test(exe_profile_options_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile_options_test.cpp
  LIBS quorlin_game quorlin_tools)
target_include_directories(exe_profile_options_test PRIVATE ${PROJECT_SOURCE_DIR}/tests/game)
target_compile_definitions(exe_profile_options_test PRIVATE QUORLIN_EXE="$<TARGET_FILE:quorlin>"
  QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc"
  QUORLIN_PROFILE_OPTIONS_SCRIPT="${PROJECT_SOURCE_DIR}/tests/scripts/profile_options.txt"
  QUORLIN_PROFILE_OPTIONS_FRAMES="${PROJECT_BINARY_DIR}/profile_options_frames")
add_dependencies(exe_profile_options_test quorlin)
# Every way out of the program on the sample disc, each ending in order (and so, in a sanitizer
# build, without a leak report).
quorlin_test(quorlin_exit_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/quorlin_exit_test.cpp LIBS sdk)
target_compile_definitions(quorlin_exit_test PRIVATE QUORLIN_EXE="$<TARGET_FILE:quorlin>"
  QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc")
add_dependencies(quorlin_exit_test quorlin disc)
# RESET in a scripted, limited and recorded run: one run across the restart, and a SIGTERM
# during the restart ending it in order.
quorlin_test(quorlin_restart_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/quorlin_restart_test.cpp LIBS sdk)
target_compile_definitions(quorlin_restart_test PRIVATE QUORLIN_EXE="$<TARGET_FILE:quorlin>"
  QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc")
add_dependencies(quorlin_restart_test quorlin disc)
# A beginner tournament end to end on the sample disc, over three runs on one storage folder
# (tests/scripts/tournament_*.txt); its frames stay in <build>/tournament_frames.
quorlin_test(exe_tournament_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tournament_test.cpp LIBS quorlin_game PNG::PNG)
target_compile_definitions(exe_tournament_test PRIVATE QUORLIN_EXE="$<TARGET_FILE:quorlin>"
  QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc" QUORLIN_SCRIPTS="${PROJECT_SOURCE_DIR}/tests/scripts"
  QUORLIN_TOURNAMENT_FRAMES="${PROJECT_BINARY_DIR}/tournament_frames" QUORLIN_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden")
add_dependencies(exe_tournament_test quorlin disc)
# A Quick Blast run end to end on the sample disc: set up, a puzzle solved, the clock run out,
# and the history after a restart; the second program's frames stay in <build>/quickblast_frames.
# Five minutes of play are about 20000 frames: a minute in the release build, ten under the
# sanitizers, so it is labelled "long" and the sanitizer pass of the test command leaves it out
# (`ctest --test-dir build/sanitize -L long` runs it there).
quorlin_test(exe_quickblast_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/quickblast_test.cpp LIBS quorlin_game quorlin_tools PNG::PNG
  TIMEOUT 1500 LABELS long)
target_compile_definitions(exe_quickblast_test PRIVATE QUORLIN_EXE="$<TARGET_FILE:quorlin>"
  QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc" QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc"
  QUORLIN_QUICKBLAST_SETUP_SCRIPT="${PROJECT_SOURCE_DIR}/tests/scripts/quickblast_setup.txt"
  QUORLIN_QUICKBLAST_FINISH_SCRIPT="${PROJECT_SOURCE_DIR}/tests/scripts/quickblast_finish.txt"
  QUORLIN_QUICKBLAST_RESTART_SCRIPT="${PROJECT_SOURCE_DIR}/tests/scripts/quickblast_restart.txt"
  QUORLIN_QUICKBLAST_FRAMES="${PROJECT_BINARY_DIR}/quickblast_frames" QUORLIN_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden")
add_dependencies(exe_quickblast_test quorlin disc)
# Fast and Fun and Head to Head end to end on the sample disc: the boot's script up to its
# profile screen or main menu, then tests/scripts/fastandfun_solve.txt or fastandfun_mistake.txt,
# or headtohead_players.txt and headtohead_sprint.txt or headtohead_marathon.txt.
quorlin_test(exe_modes_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/modes_test.cpp LIBS quorlin_game)
target_compile_definitions(exe_modes_test PRIVATE QUORLIN_EXE="$<TARGET_FILE:quorlin>"
  QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc" QUORLIN_BOOT_SCRIPT="${PROJECT_SOURCE_DIR}/tests/scripts/boot.txt"
  QUORLIN_FASTANDFUN_SOLVE_SCRIPT="${PROJECT_SOURCE_DIR}/tests/scripts/fastandfun_solve.txt"
  QUORLIN_FASTANDFUN_MISTAKE_SCRIPT="${PROJECT_SOURCE_DIR}/tests/scripts/fastandfun_mistake.txt"
  QUORLIN_HEADTOHEAD_PLAYERS_SCRIPT="${PROJECT_SOURCE_DIR}/tests/scripts/headtohead_players.txt"
  QUORLIN_HEADTOHEAD_SPRINT_SCRIPT="${PROJECT_SOURCE_DIR}/tests/scripts/headtohead_sprint.txt"
  QUORLIN_HEADTOHEAD_MARATHON_SCRIPT="${PROJECT_SOURCE_DIR}/tests/scripts/headtohead_marathon.txt")
add_dependencies(exe_modes_test quorlin disc)
# scripts/run in a stand-in of the repository: where it builds and where it starts the game.
quorlin_test(run_script_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/run_script_test.cpp)
target_compile_definitions(run_script_test PRIVATE QUORLIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
