# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(sdk_dvd_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/dvd_test.cpp LIBS sdk)
quorlin_test(sdk_mem_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/mem_test.cpp LIBS sdk)
quorlin_test(sdk_audio_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_test.cpp LIBS sdk)
target_include_directories(sdk_audio_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)
