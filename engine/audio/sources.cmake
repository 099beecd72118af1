# Sources of this area, appended to TARKO_ENGINE_SOURCES.
list(APPEND TARKO_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/src/laudiowii.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/laudiochannel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/laudiowii-ax.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/laudiowii-stream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/logg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lsound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lsound_dsp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lsound_ads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lsound_vag.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lsound_vb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lsound_wav.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/lsound_swav.cpp
)
