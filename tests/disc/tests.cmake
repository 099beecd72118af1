# Tests of the sample disc's sources (disc/) and of the disc mkdisc makes of them, paths from tests/.
quorlin_test(disc_text_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_tables_test.cpp LIBS quorlin_tools)
target_compile_definitions(disc_text_test PRIVATE QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc")

# The built disc (the disc target, made once for the suite) through the game's own readers.
quorlin_test(disc_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/disc_test.cpp ${CMAKE_CURRENT_LIST_DIR}/disc_art_test.cpp
  LIBS tarko_framework tarko_engine quorlin_tools quorlin_puzzlecheck PROCESSORS 3)
target_compile_definitions(disc_test PRIVATE QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc"
  QUORLIN_BUILT_DISC="${PROJECT_BINARY_DIR}/disc" QUORLIN_MKDISC="$<TARGET_FILE:mkdisc>"
  QUORLIN_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tools/lsan_suppressions.txt")
target_include_directories(disc_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)
add_dependencies(disc_test disc)
