# Fuzz targets of the engine's readers (see tests/fuzz/fuzz.cmake), paths from this folder.
quorlin_fuzz(iff_fuzz SOURCES iff_fuzz.cpp LIBS tarko_engine SEEDS ../framework/spritebank_seeds.cpp iff_seeds.cpp
  ARGS -max_len=65536)
quorlin_fuzz(zip_fuzz SOURCES zip_fuzz.cpp LIBS tarko_engine ZLIB::ZLIB SEEDS zip_seeds.cpp ARGS -max_len=65536)
