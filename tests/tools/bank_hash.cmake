# bank_hash (bank_hash.cpp): the banks of a frozen set of word sources hash to a fixed value.
# Included by the tests of this area and by the fuzz targets' (tests/fuzz/tools/fuzz.cmake), so
# that the GCC builds and the clang fuzz build both make the banks and compare their bytes.
include_guard(GLOBAL)
add_executable(bank_hash ${CMAKE_CURRENT_LIST_DIR}/bank_hash.cpp)
target_link_libraries(bank_hash PRIVATE quorlin_tools quorlin_options)
add_test(NAME bank_hash COMMAND bank_hash ${CMAKE_CURRENT_LIST_DIR}/hash_words)
