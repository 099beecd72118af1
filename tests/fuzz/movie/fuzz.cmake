# Fuzz targets of this area (see tests/fuzz/fuzz.cmake), paths from this folder.
quorlin_fuzz(thp_player_fuzz SOURCES thp_player_fuzz.cpp LIBS tarko_engine SEEDS thp_seeds.cpp
  ARGS -max_len=262144)
target_include_directories(thp_player_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/engine/movie/src/thp/include)
# The seeds are the tests' own movies.
target_include_directories(thp_player_fuzz_seeds1 PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
