# Fuzz targets of the quorlin program's own readers (see tests/fuzz/fuzz.cmake), paths from this
# folder.
quorlin_fuzz(options_fuzz SOURCES options_fuzz.cpp ${PROJECT_SOURCE_DIR}/source/exe/src/options.cpp LIBS sdk
  SEEDS options_seeds ARGS -dict=${CMAKE_CURRENT_LIST_DIR}/options.dict -max_len=4096)
target_include_directories(options_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/source/exe/src)
# The disc check's reader of a disc's list of its files (contents.txt), seeded with lists mkdisc's
# writer makes.
quorlin_fuzz(disc_contents_fuzz SOURCES disc_contents_fuzz.cpp ${PROJECT_SOURCE_DIR}/source/exe/src/disccheck.cpp
  LIBS sdk SEEDS disc_contents_seeds.cpp ARGS -dict=${CMAKE_CURRENT_LIST_DIR}/disc_contents.dict -max_len=4096)
target_include_directories(disc_contents_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/source/exe/src)
target_compile_definitions(disc_contents_fuzz_seeds1 PRIVATE QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc")
