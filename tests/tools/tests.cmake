# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(tools_writers_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/writers_test.cpp LIBS quorlin_tools)
quorlin_test(tools_sprite_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sprite_tools_test.cpp LIBS quorlin_tools)
