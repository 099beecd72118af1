# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(io_stream_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/stream_test.cpp LIBS tarko_engine)
quorlin_test(io_zip_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/zip_test.cpp LIBS tarko_engine quorlin_tools)
quorlin_test(io_iff_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/iff_test.cpp LIBS tarko_engine quorlin_tools)
