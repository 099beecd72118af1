# Fuzz targets of the game (see tests/fuzz/fuzz.cmake), paths from this folder.
quorlin_fuzz(puzzlebank_fuzz SOURCES puzzlebank_fuzz.cpp LIBS quorlin_game SEEDS puzzlebank_seeds.cpp
  ARGS -max_len=65536)
target_compile_definitions(puzzlebank_fuzz_seeds1 PRIVATE QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc")
quorlin_fuzz(savedata_fuzz SOURCES savedata_fuzz.cpp LIBS quorlin_game SEEDS savedata_seeds.cpp SEED_LIBS quorlin_game
  ARGS -max_len=5984)
quorlin_fuzz(puzzlestate_fuzz SOURCES puzzlestate_fuzz.cpp LIBS quorlin_game quorlin_tools SEEDS puzzlestate_seeds.cpp
  SEED_LIBS quorlin_game ARGS -max_len=256)
target_include_directories(puzzlestate_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_include_directories(puzzlestate_fuzz_seeds1 PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
quorlin_fuzz(tuistring_fuzz SOURCES tuistring_fuzz.cpp LIBS quorlin_game quorlin_tools SEEDS tuistring_seeds
  ARGS -max_len=4096)
target_include_directories(tuistring_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
quorlin_fuzz(fitwordstate_fuzz SOURCES fitwordstate_fuzz.cpp LIBS quorlin_game quorlin_tools SEEDS fitwordstate_seeds.cpp
  SEED_LIBS quorlin_game ARGS -max_len=256)
target_include_directories(fitwordstate_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_include_directories(fitwordstate_fuzz_seeds1 PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
quorlin_fuzz(crosswordstate_fuzz SOURCES crosswordstate_fuzz.cpp LIBS quorlin_game quorlin_tools
  SEEDS crosswordstate_seeds.cpp SEED_LIBS quorlin_game ARGS -max_len=256)
target_include_directories(crosswordstate_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_include_directories(crosswordstate_fuzz_seeds1 PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
