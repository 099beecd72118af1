# Tests of the quorlin program, run as a program: quorlin_test(<name> ...), paths from tests/.
quorlin_test(quorlin_input_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/quorlin_input_test.cpp LIBS sdk)
target_compile_definitions(quorlin_input_test PRIVATE QUORLIN_EXE="$<TARGET_FILE:quorlin>")
add_dependencies(quorlin_input_test quorlin)
quorlin_test(quorlin_sound_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/quorlin_sound_test.cpp LIBS sdk)
target_compile_definitions(quorlin_sound_test PRIVATE QUORLIN_EXE="$<TARGET_FILE:quorlin>")
add_dependencies(quorlin_sound_test quorlin)
quorlin_test(quorlin_settings_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/quorlin_settings_test.cpp LIBS sdk)
target_compile_definitions(quorlin_settings_test PRIVATE QUORLIN_EXE="$<TARGET_FILE:quorlin>")
add_dependencies(quorlin_settings_test quorlin)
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
