# Fuzz targets of the tools' readers of hand-edited sources (see tests/fuzz/fuzz.cmake).
quorlin_fuzz(text_source_fuzz
  SOURCES text_source_fuzz.cpp
  LIBS quorlin_tools
  SEEDS ${PROJECT_SOURCE_DIR}/disc/text
  ARGS -max_len=65536)
quorlin_fuzz(sound_recipe_fuzz
  SOURCES sound_recipe_fuzz.cpp
  LIBS quorlin_tools
  SEEDS ${PROJECT_SOURCE_DIR}/disc/audio
  ARGS -max_len=8192)
quorlin_fuzz(movie_recipe_fuzz
  SOURCES movie_recipe_fuzz.cpp
  LIBS quorlin_tools
  SEEDS ${PROJECT_SOURCE_DIR}/disc/movies
  ARGS -max_len=8192)
quorlin_fuzz(art_sources_fuzz
  SOURCES art_sources_fuzz.cpp
  LIBS quorlin_tools
  SEEDS art_sources_seeds.cpp
  ARGS -max_len=16384)
quorlin_fuzz(word_sources_fuzz
  SOURCES word_sources_fuzz.cpp
  LIBS quorlin_tools
  SEEDS word_sources_seeds.cpp
  ARGS -max_len=8192)
target_compile_definitions(word_sources_fuzz_seeds1 PRIVATE QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc")
target_compile_definitions(art_sources_fuzz_seeds1 PRIVATE QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc")
# The banks' bytes from clang too (see tests/tools/bank_hash.cmake), built with the fuzz targets.
include(${PROJECT_SOURCE_DIR}/tests/tools/bank_hash.cmake)
add_dependencies(fuzzers bank_hash)
