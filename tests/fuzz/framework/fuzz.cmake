# Fuzz targets of this area (see tests/fuzz/fuzz.cmake), paths from this folder.
quorlin_fuzz(lzss_fuzz SOURCES lzss_fuzz.cpp LIBS tarko_framework SEEDS lzss_seeds.cpp)
quorlin_fuzz(spritebank_fuzz SOURCES spritebank_fuzz.cpp LIBS tarko_framework SEEDS spritebank_seeds.cpp
  ARGS -max_len=65536)
