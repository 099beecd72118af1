# Sources of this area, appended to TARKO_ENGINE_SOURCES.
list(APPEND TARKO_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/src/lrenderwii.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lrsurfacewii.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lrbufferwii.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lrpostwii.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lrstreamwii.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lrshaderwii.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lrtransformwii.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lrmemcachewii.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lrtextureresourcewii.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lrtextureconvert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lrdrawhelp.cpp
)
