# Fuzz targets of the tools' readers of hand-edited sources (see tests/fuzz/fuzz.cmake).
quorlin_fuzz(text_source_fuzz
  SOURCES text_source_fuzz.cpp
  LIBS quorlin_tools
  SEEDS ${PROJECT_SOURCE_DIR}/disc/text
  ARGS -max_len=65536)
