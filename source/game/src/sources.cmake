# Sources of the game, appended to QUORLIN_GAME_SOURCES.
list(APPEND QUORLIN_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/qlpuzzlebank.cpp
)
