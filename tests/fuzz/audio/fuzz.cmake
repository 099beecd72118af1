# Fuzz targets of this area (see tests/fuzz/fuzz.cmake), paths from this folder.
quorlin_fuzz(sound_import_fuzz SOURCES sound_import_fuzz.cpp LIBS tarko_engine SEEDS sound_seeds.cpp)
target_include_directories(sound_import_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)
quorlin_fuzz(ogg_stream_fuzz SOURCES ogg_stream_fuzz.cpp LIBS tarko_engine quorlin_tools
  SEEDS ogg_seeds.cpp SEED_LIBS tarko_engine)
target_include_directories(ogg_stream_fuzz_seeds1 PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
