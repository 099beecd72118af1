# Tests of the quorlin program, run as a program: quorlin_test(<name> ...), paths from tests/.
quorlin_test(quorlin_input_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/quorlin_input_test.cpp LIBS sdk)
target_compile_definitions(quorlin_input_test PRIVATE QUORLIN_EXE="$<TARGET_FILE:quorlin>")
add_dependencies(quorlin_input_test quorlin)
quorlin_test(quorlin_sound_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/quorlin_sound_test.cpp LIBS sdk)
target_compile_definitions(quorlin_sound_test PRIVATE QUORLIN_EXE="$<TARGET_FILE:quorlin>")
add_dependencies(quorlin_sound_test quorlin)
