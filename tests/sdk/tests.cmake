# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
# The host's reads can be made to fail (support/failing_reads.h).
quorlin_test(sdk_dvd_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/dvd_test.cpp LIBS sdk)
target_link_options(sdk_dvd_test PRIVATE -Wl,--wrap=pread)
quorlin_test(sdk_mem_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/mem_test.cpp LIBS sdk)
quorlin_test(sdk_audio_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_test.cpp LIBS sdk ${CMAKE_DL_LIBS})
target_include_directories(sdk_audio_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)
quorlin_test_in_one_process(sdk_audio_test)
quorlin_test(sdk_input_script_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/input_script_test.cpp LIBS sdk)
# The remotes, with the mouse and keyboard's host back end fed window events directly.
quorlin_test(sdk_remote_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/remote_test.cpp LIBS sdk PkgConfig::SDL2)
target_include_directories(sdk_remote_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)
# The reset and power buttons, with the reset key fed to the host back end directly.
quorlin_test(sdk_os_button_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/os_button_test.cpp LIBS sdk PkgConfig::SDL2)
target_include_directories(sdk_os_button_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)
quorlin_test(sdk_nand_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/nand_test.cpp LIBS sdk)
# F11's switch against stand-ins for the window on displays with and without a window manager.
quorlin_test(sdk_fullscreen_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/fullscreen_test.cpp LIBS sdk)
target_include_directories(sdk_fullscreen_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)
quorlin_test(sdk_os_thread_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/os_thread_test.cpp LIBS sdk LABELS threads)
# The software GX: golden scenes, textures, the movie's combiner and the fast paths against the
# reference (heavy though it runs no game: the reference draws every scene pixel by pixel).
quorlin_test(sdk_gx_test SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/gx_scene_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gx_texture_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gx_yuv_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gx_reference_test.cpp
  LIBS sdk PNG::PNG HEAVY)
target_include_directories(sdk_gx_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)
target_compile_definitions(sdk_gx_test PRIVATE QUORLIN_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden")
quorlin_test(sdk_gx_init_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/gx_init_test.cpp LIBS sdk)
target_include_directories(sdk_gx_init_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)
# The cost of the software GX (a benchmark, not a test).
find_package(benchmark REQUIRED)
add_executable(gx_bench ${CMAKE_CURRENT_LIST_DIR}/gx_bench.cpp)
target_link_libraries(gx_bench PRIVATE sdk benchmark::benchmark quorlin_options)
target_include_directories(gx_bench PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)
# Leaving the program; the restart runs a probe program of its own.
add_executable(os_restart_probe ${CMAKE_CURRENT_LIST_DIR}/os_restart_probe.cpp)
target_link_libraries(os_restart_probe PRIVATE sdk quorlin_options)
quorlin_test(sdk_os_leave_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/os_leave_test.cpp LIBS sdk)
target_compile_definitions(sdk_os_leave_test PRIVATE OS_RESTART_PROBE="$<TARGET_FILE:os_restart_probe>")
add_dependencies(sdk_os_leave_test os_restart_probe)
# The home-button menu: driven through the remotes, drawn through the software GX.
quorlin_test(sdk_hbm_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/hbm_test.cpp LIBS sdk PNG::PNG quorlin_tools)
target_include_directories(sdk_hbm_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)
target_compile_definitions(sdk_hbm_test PRIVATE QUORLIN_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden")
