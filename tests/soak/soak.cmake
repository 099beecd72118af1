# The soak: the whole game on the sample disc under random input (tests/soak/soak.cpp). The
# test command runs 5000 frames of it, and two short runs of one seed, which must end on the same
# frame; the long run is `build/<preset>/tests/soak --frames 100000 --seed S` (see the README).
add_executable(soak ${CMAKE_CURRENT_LIST_DIR}/soak.cpp)
target_link_libraries(soak PRIVATE quorlin_main quorlin_options)
target_include_directories(soak PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_compile_definitions(soak PRIVATE QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc"
  QUORLIN_SCRIPTS="${PROJECT_SOURCE_DIR}/tests/scripts")
add_dependencies(soak disc)
add_test(NAME soak.Frames5000 COMMAND soak --frames 5000 --seed 1)
add_test(NAME soak.OneSeedOneEnd COMMAND ${CMAKE_COMMAND} -DSOAK=$<TARGET_FILE:soak>
  -P ${CMAKE_CURRENT_LIST_DIR}/same_end.cmake)
set_tests_properties(soak.Frames5000 soak.OneSeedOneEnd PROPERTIES ENVIRONMENT QUORLIN_HEADLESS=1)
quorlin_heavy(soak.Frames5000 soak.OneSeedOneEnd)
# Started among the first (see QUORLIN_TEST_COSTS): about a minute each under the sanitizers.
set_tests_properties(soak.Frames5000 PROPERTIES COST 65)
set_tests_properties(soak.OneSeedOneEnd PROPERTIES COST 45)
# --census names the type of a live block from its vtable pointer, through the dynamic symbols.
set_target_properties(soak PROPERTIES ENABLE_EXPORTS ON)
