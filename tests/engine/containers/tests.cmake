# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(engine_containers_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lstring_test.cpp ${CMAKE_CURRENT_LIST_DIR}/larray_test.cpp
  LIBS tarko_engine)
quorlin_test(engine_sharedptr_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sharedptr_test.cpp
  LIBS tarko_engine)
