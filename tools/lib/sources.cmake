# Sources of the writers library, appended to QUORLIN_TOOLS_SOURCES.
list(APPEND QUORLIN_TOOLS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/font_builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/home_sounds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/iff_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lzss_encoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/puzzle_bank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/puzzle_generator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sprite_bank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sudoku_generator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sprite_builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sprite_description.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_ids.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_banner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture_tiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dsp_adpcm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wav.cpp
  ${CMAKE_CURRENT_LIST_DIR}/word_lists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wordsearch_generator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ogg_vorbis.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thp_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/synth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_recipe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/movie_recipe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/disc_builder.cpp
)
