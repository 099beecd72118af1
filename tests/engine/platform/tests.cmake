# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(log_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/log_test.cpp LIBS tarko_engine)
quorlin_test(assert_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/assert_test.cpp LIBS tarko_engine)
quorlin_test(platform_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform_test.cpp LIBS tarko_engine)
quorlin_test_in_one_process(platform_test)
quorlin_test(memory_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/memory_test.cpp LIBS tarko_engine ENV QUORLIN_MEM1_MIB=4)

add_executable(platform_prestart_test ${CMAKE_CURRENT_LIST_DIR}/prestart_main.cpp)
target_link_libraries(platform_prestart_test PRIVATE tarko_engine quorlin_options)
add_test(NAME Platform.StartsAtTheFirstAllocationBeforeMain COMMAND platform_prestart_test)
set_tests_properties(Platform.StartsAtTheFirstAllocationBeforeMain PROPERTIES ENVIRONMENT QUORLIN_HEADLESS=1)
# The host's reads can be made to fail (support/failing_reads.h).
quorlin_test(file_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/file_test.cpp LIBS tarko_engine)
target_link_options(file_test PRIVATE -Wl,--wrap=pread)
quorlin_test(timer_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/timer_test.cpp LIBS tarko_engine)
quorlin_test(memory_threads_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/memory_threads_test.cpp LIBS tarko_engine
  LABELS threads)
# A setting of the environment the platform does not take halts start-up, naming it, even when
# the platform starts before main.
add_test(NAME Platform.ABadSettingOfTheEnvironmentHaltsStartUpByName
  COMMAND sh -c "\"$0\" 2>&1; echo \"exit status $?\"" $<TARGET_FILE:platform_prestart_test>)
set_tests_properties(Platform.ABadSettingOfTheEnvironmentHaltsStartUpByName PROPERTIES
  ENVIRONMENT "QUORLIN_HEADLESS=1;QUORLIN_TV_FORMAT=7"
  PASS_REGULAR_EXPRESSION "QUORLIN_TV_FORMAT wants 0 \\(NTSC\\), 1 \\(PAL\\), 2 \\(MPAL\\) or 5 \\(PAL60\\): 7\n.*exit status 134")
