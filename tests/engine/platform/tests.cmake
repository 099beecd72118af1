# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(log_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/log_test.cpp LIBS tarko_engine)
quorlin_test(assert_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/assert_test.cpp LIBS tarko_engine)
quorlin_test(platform_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform_test.cpp LIBS tarko_engine)
quorlin_test(memory_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/memory_test.cpp LIBS tarko_engine ENV QUORLIN_MEM1_MIB=4)

add_executable(platform_prestart_test ${CMAKE_CURRENT_LIST_DIR}/prestart_main.cpp)
target_link_libraries(platform_prestart_test PRIVATE tarko_engine quorlin_options)
add_test(NAME Platform.StartsAtTheFirstAllocationBeforeMain COMMAND platform_prestart_test)
set_tests_properties(Platform.StartsAtTheFirstAllocationBeforeMain PROPERTIES ENVIRONMENT QUORLIN_HEADLESS=1)
quorlin_test(file_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/file_test.cpp LIBS tarko_engine)
quorlin_test(timer_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/timer_test.cpp LIBS tarko_engine)
quorlin_test(memory_threads_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/memory_threads_test.cpp LIBS tarko_engine
  LABELS threads)
