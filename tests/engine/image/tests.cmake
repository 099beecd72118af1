# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(engine_image_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/limage_test.cpp LIBS tarko_engine)
