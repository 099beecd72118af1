# Fuzz targets of the quorlin program's own readers (see tests/fuzz/fuzz.cmake), paths from this
# folder.
quorlin_fuzz(options_fuzz SOURCES options_fuzz.cpp ${PROJECT_SOURCE_DIR}/source/exe/src/options.cpp LIBS sdk
  SEEDS options_seeds ARGS -dict=${CMAKE_CURRENT_LIST_DIR}/options.dict -max_len=4096)
target_include_directories(options_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/source/exe/src)
