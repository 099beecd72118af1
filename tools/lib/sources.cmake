# Sources of the writers library, appended to QUORLIN_TOOLS_SOURCES.
list(APPEND QUORLIN_TOOLS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/iff_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lzss_encoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dsp_adpcm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wav.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ogg_vorbis.cpp
)
