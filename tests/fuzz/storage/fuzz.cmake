# Fuzz targets of this area (see tests/fuzz/fuzz.cmake), paths from this folder. Each works in a
# storage folder (and a disc folder) of its own under the temporary directory.
quorlin_fuzz(nand_errors_fuzz SOURCES nand_errors_fuzz.cpp LIBS sdk SEEDS nand_errors_seeds.cpp
  ARGS -dict=${CMAKE_CURRENT_LIST_DIR}/nand_errors.dict)
quorlin_fuzz(save_load_fuzz SOURCES save_load_fuzz.cpp LIBS tarko_framework SEEDS save_load_seeds.cpp
  ARGS -max_len=16384)
quorlin_fuzz(save_banner_fuzz SOURCES save_banner_fuzz.cpp LIBS tarko_framework SEEDS save_banner_seeds.cpp
  ARGS -max_len=70000)
foreach(target nand_errors_fuzz save_load_fuzz save_banner_fuzz)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
endforeach()
