# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(audio_sound_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_test.cpp LIBS tarko_engine quorlin_tools)
quorlin_test(audio_device_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_test.cpp LIBS tarko_engine quorlin_tools)
target_include_directories(audio_device_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)
quorlin_test(audio_music_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/music_test.cpp LIBS tarko_engine quorlin_tools)
target_include_directories(audio_music_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)

# The cost of the software DSP (a benchmark, not a test).
find_package(benchmark REQUIRED)
add_executable(audio_mix_bench ${CMAKE_CURRENT_LIST_DIR}/mix_bench.cpp)
target_link_libraries(audio_mix_bench PRIVATE tarko_engine quorlin_tools benchmark::benchmark quorlin_options)
target_include_directories(audio_mix_bench PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host ${PROJECT_SOURCE_DIR}/tests/support)
