# Tests of the sample disc's sources (disc/), paths from tests/.
quorlin_test(disc_text_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_tables_test.cpp LIBS quorlin_tools)
target_compile_definitions(disc_text_test PRIVATE QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc")
