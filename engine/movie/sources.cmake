# Sources of this area, appended to TARKO_ENGINE_SOURCES.
list(APPEND TARKO_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/src/lmovie-thp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/thp/src/thpplayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/thp/src/thpread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/thp/src/thpvideodecode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/thp/src/thpaudiodecode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/thp/src/thpdraw.cpp
)
