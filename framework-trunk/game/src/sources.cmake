# Sources of this area, appended to TARKO_FRAMEWORK_SOURCES.
list(APPEND TARKO_FRAMEWORK_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/lgame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lgameclient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lgameclientview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lgameleaf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lgameworld.cpp
)
