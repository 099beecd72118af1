# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(render_texture_convert_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/texture_convert_test.cpp LIBS tarko_engine)
