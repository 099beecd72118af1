# Fuzz targets of this area (see tests/fuzz/fuzz.cmake), paths from this folder.
quorlin_fuzz(input_script_fuzz SOURCES input_script_fuzz.cpp LIBS sdk SEEDS input_script_seeds.cpp SEED_LIBS sdk
  ARGS -dict=${CMAKE_CURRENT_LIST_DIR}/input_script.dict)
