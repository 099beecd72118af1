# The steps that solve or go wrong in the running puzzle, for the end-to-end runner (solver.h),
# and their tests against quorlin on the sample disc. Each plays the boot and a puzzle three times
# or more: seconds in the release build, 10 to 30 s each under the sanitizers, where they are the
# pass's whole solves of every puzzle type through the game's own screens (the scenarios that
# solve are labelled "long").
add_library(e2e_solver STATIC ${CMAKE_CURRENT_LIST_DIR}/solver.cpp)
target_link_libraries(e2e_solver PUBLIC quorlin_game)
target_include_directories(e2e_solver PUBLIC ${CMAKE_CURRENT_LIST_DIR})
quorlin_test(e2e_solver_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/solver_test.cpp LIBS e2e_solver)
quorlin_test(e2e_solver_anagram_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/solver_anagram_test.cpp LIBS e2e_solver)
foreach(test e2e_solver_test e2e_solver_anagram_test)
  target_include_directories(${test} PRIVATE ${PROJECT_SOURCE_DIR}/tests/exe)
  target_compile_definitions(${test} PRIVATE QUORLIN_EXE="$<TARGET_FILE:quorlin>"
    QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc" QUORLIN_BOOT_SCRIPT="${PROJECT_SOURCE_DIR}/tests/scripts/boot.txt")
  add_dependencies(${test} quorlin disc)
endforeach()
