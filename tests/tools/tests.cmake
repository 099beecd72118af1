# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(tools_writers_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/writers_test.cpp LIBS quorlin_tools)
quorlin_test(tools_text_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_table_test.cpp ${CMAKE_CURRENT_LIST_DIR}/text_ids_test.cpp
  LIBS quorlin_tools ZLIB::ZLIB)
quorlin_test(tools_mktext_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/mktext_test.cpp LIBS quorlin_tools)
target_compile_definitions(tools_mktext_test PRIVATE QUORLIN_MKTEXT="$<TARGET_FILE:mktext>")
add_dependencies(tools_mktext_test mktext)
quorlin_test(tools_sprite_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sprite_tools_test.cpp LIBS quorlin_tools)
quorlin_test(tools_audio_writers_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_writers_test.cpp LIBS quorlin_tools)
quorlin_test(tools_home_sounds_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/home_sounds_test.cpp LIBS quorlin_tools)
quorlin_test(tools_save_banner_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/save_banner_test.cpp LIBS quorlin_tools)
target_compile_definitions(tools_save_banner_test PRIVATE QUORLIN_MKSAVEIMAGE="$<TARGET_FILE:mksaveimage>")
add_dependencies(tools_save_banner_test mksaveimage)
quorlin_test(tools_thp_writer_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/thp_writer_test.cpp LIBS quorlin_tools)
target_compile_definitions(tools_thp_writer_test PRIVATE QUORLIN_MKTHP="$<TARGET_FILE:mkthp>")
add_dependencies(tools_thp_writer_test mkthp)
quorlin_test(tools_puzzlecheck_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/puzzlecheck_test.cpp LIBS quorlin_puzzlecheck)
target_compile_definitions(tools_puzzlecheck_test PRIVATE QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc")
quorlin_test(tools_puzzlegen_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/puzzlegen_test.cpp LIBS quorlin_tools)
target_compile_definitions(tools_puzzlegen_test PRIVATE QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc"
  QUORLIN_PUZZLEGEN="$<TARGET_FILE:puzzlegen>" QUORLIN_PUZZLECHECK="$<TARGET_FILE:puzzlecheck>" QUORLIN_MKDISC="$<TARGET_FILE:mkdisc>"
  QUORLIN_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tools/lsan_suppressions.txt")
add_dependencies(tools_puzzlegen_test puzzlegen puzzlecheck mkdisc)

# The cost of puzzle generation (a benchmark, not a test; scripts/puzzle-bench compares it).
find_package(benchmark REQUIRED)
add_executable(puzzle_bench ${CMAKE_CURRENT_LIST_DIR}/puzzle_bench.cpp)
target_link_libraries(puzzle_bench PRIVATE quorlin_tools benchmark::benchmark quorlin_options)
target_include_directories(puzzle_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_compile_definitions(puzzle_bench PRIVATE QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc" QUORLIN_PUZZLECHECK="$<TARGET_FILE:puzzlecheck>")
add_dependencies(puzzle_bench puzzlecheck)
# Its CSV output at a tiny size, as scripts/puzzle-bench reads it.
quorlin_test(tools_puzzle_bench_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/puzzle_bench_test.cpp)
target_compile_definitions(tools_puzzle_bench_test PRIVATE QUORLIN_PUZZLE_BENCH="$<TARGET_FILE:puzzle_bench>")
add_dependencies(tools_puzzle_bench_test puzzle_bench)
quorlin_test(tools_synth_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/synth_test.cpp LIBS quorlin_tools)
quorlin_test(tools_disc_builder_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/disc_builder_test.cpp LIBS quorlin_tools)
quorlin_test(tools_art_sources_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/art_sources_test.cpp LIBS quorlin_tools)
quorlin_test(tools_word_sources_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/word_sources_test.cpp LIBS quorlin_tools)
target_compile_definitions(tools_word_sources_test PRIVATE QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc" QUORLIN_BLOCKFORMS="$<TARGET_FILE:blockforms>")
add_dependencies(tools_word_sources_test blockforms)
include(${CMAKE_CURRENT_LIST_DIR}/bank_hash.cmake)
