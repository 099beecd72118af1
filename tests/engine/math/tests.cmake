# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(engine_math_rand_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lmrand_test.cpp
  LIBS tarko_engine)
quorlin_test(engine_math_matrix_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lmmatrix_test.cpp
  LIBS tarko_engine)
