# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(render_texture_convert_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/texture_convert_test.cpp LIBS tarko_engine)
quorlin_test(render_texture_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/texture_test.cpp LIBS tarko_engine)
quorlin_test(render_renderer_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/renderer_test.cpp LIBS tarko_engine)
quorlin_test(render_drawbatch_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawbatch_test.cpp LIBS tarko_engine)
