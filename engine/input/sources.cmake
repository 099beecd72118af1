list(APPEND TARKO_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/src/linput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/linputsystemwii.cpp
)
