# Sources of this area, appended to TARKO_FRAMEWORK_SOURCES.
list(APPEND TARKO_FRAMEWORK_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/lui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/luimouse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/luiproperty.cpp
  ${CMAKE_CURRENT_LIST_DIR}/luitypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/luiwidget.cpp
)
