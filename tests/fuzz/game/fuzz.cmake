# Fuzz targets of the game (see tests/fuzz/fuzz.cmake), paths from this folder.
quorlin_fuzz(puzzlebank_fuzz SOURCES puzzlebank_fuzz.cpp LIBS quorlin_game SEEDS puzzlebank_seeds.cpp
  ARGS -max_len=65536)
