# Fuzz targets of this area (see tests/fuzz/fuzz.cmake), paths from this folder.
quorlin_fuzz(lzss_fuzz SOURCES lzss_fuzz.cpp LIBS tarko_framework SEEDS lzss_seeds.cpp)
quorlin_fuzz(text_table_fuzz SOURCES text_table_fuzz.cpp LIBS tarko_framework
  SEEDS text_table_seeds.cpp ARGS -dict=${CMAKE_CURRENT_LIST_DIR}/text_table.dict)
quorlin_fuzz(spritebank_fuzz SOURCES spritebank_fuzz.cpp LIBS tarko_framework SEEDS spritebank_seeds.cpp
  ARGS -max_len=65536)
quorlin_fuzz(xml_property_fuzz SOURCES xml_property_fuzz.cpp LIBS tarko_framework
  SEEDS xml_property_seeds.cpp SEED_LIBS tarko_framework ARGS -max_len=8192)
target_include_directories(xml_property_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_include_directories(xml_property_fuzz_seeds1 PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
