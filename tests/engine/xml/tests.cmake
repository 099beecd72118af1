# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(engine_xml_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/xml_test.cpp
  LIBS tarko_engine)
