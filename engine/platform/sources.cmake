list(APPEND TARKO_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/src/llog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/llogposix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lwiidebug.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lwiimemory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lwiisupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lwiitimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lwiifile.cpp
)
