# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(input_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/input_test.cpp LIBS tarko_engine)
