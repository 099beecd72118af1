# Sources of this area, appended to TARKO_ENGINE_SOURCES.
list(APPEND TARKO_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/src/limage.cpp
)
