# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(tools_writers_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/writers_test.cpp LIBS quorlin_tools)
quorlin_test(tools_audio_writers_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_writers_test.cpp LIBS quorlin_tools)
