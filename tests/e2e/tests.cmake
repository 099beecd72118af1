# The end-to-end scenarios (tests/e2e/README.md): the runner library, the program that plays one
# scenario, one CTest test per file of tests/e2e/scenarios/, and the runner's own tests.
set(E2E_DIR ${CMAKE_CURRENT_LIST_DIR})
# The puzzle solver (`solve` and `fail`) is the library e2e_solver (solver.cmake).
add_library(e2e_runner STATIC ${E2E_DIR}/runner.cpp ${E2E_DIR}/save_fields.cpp)
target_link_libraries(e2e_runner PUBLIC GTest::gtest PNG::PNG e2e_solver PRIVATE quorlin_options)
target_include_directories(e2e_runner PUBLIC ${E2E_DIR} ${PROJECT_SOURCE_DIR}/tests/support)

set(E2E_DEFINITIONS QUORLIN_EXE="$<TARGET_FILE:quorlin>" QUORLIN_SAMPLE_DISC="${PROJECT_BINARY_DIR}/disc"
  QUORLIN_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden" QUORLIN_SCRIPTS="${PROJECT_SOURCE_DIR}/tests/scripts"
  QUORLIN_E2E_SCENARIOS="${E2E_DIR}/scenarios" QUORLIN_E2E_WORK="${PROJECT_BINARY_DIR}/e2e")

add_executable(e2e_scenario ${E2E_DIR}/scenario_main.cpp)
target_link_libraries(e2e_scenario PRIVATE e2e_runner quorlin_options)
target_compile_definitions(e2e_scenario PRIVATE ${E2E_DEFINITIONS})
add_dependencies(e2e_scenario quorlin disc)

# One test per scenario file, named e2e_<file>; a line "label NAME" gives it a CTest label
# ("long" keeps it out of the sanitizer pass). Each plays the program for tens of seconds under
# the sanitizers, so CTest starts them among the first (see QUORLIN_TEST_COSTS).
file(GLOB E2E_SCENARIOS CONFIGURE_DEPENDS ${E2E_DIR}/scenarios/*.txt)
foreach(scenario ${E2E_SCENARIOS})
  get_filename_component(name ${scenario} NAME_WE)
  add_test(NAME e2e_${name} COMMAND e2e_scenario ${scenario})
  file(STRINGS ${scenario} labels REGEX "^label ")
  list(TRANSFORM labels REPLACE "^label +" "")
  set_tests_properties(e2e_${name} PROPERTIES ENVIRONMENT QUORLIN_HEADLESS=1 LABELS "e2e;${labels}" COST 40)
  quorlin_heavy(e2e_${name})
endforeach()

# The runner's own tests: save fields, the layout's texts, a broken golden or save field failing
# its scenario.
quorlin_test(e2e_runner_test SOURCES ${E2E_DIR}/runner_test.cpp LIBS e2e_runner quorlin_game)
target_compile_definitions(e2e_runner_test PRIVATE ${E2E_DEFINITIONS})
add_dependencies(e2e_runner_test quorlin disc)
# The comparison of the scenarios' frames with their goldens, on a real golden: what other
# versions of the libraries that draw the sample disc's art change passes, a change a player
# would see fails.
quorlin_test(e2e_golden_test SOURCES ${E2E_DIR}/golden_test.cpp LIBS PNG::PNG)
target_compile_definitions(e2e_golden_test PRIVATE QUORLIN_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden")
# The same scenario run twice, and with and without its frames dumped, gives the same frames, log
# and save: three runs of the boot, too slow for the sanitizer pass.
quorlin_test(e2e_determinism_test SOURCES ${E2E_DIR}/determinism_test.cpp LIBS e2e_runner LABELS long)
target_compile_definitions(e2e_determinism_test PRIVATE ${E2E_DEFINITIONS})
add_dependencies(e2e_determinism_test quorlin disc)
# Every text of every checkpoint of the scenarios against what lies under it: the scenarios with a
# checkpoint played on the sample disc with its fonts and marks bare, faint and as grounds, four at
# a time (tests/e2e/contrast_test.cpp). About a minute on four cores in the release build; the
# sanitizer pass plays the same scenarios, so it is labelled "long".
add_executable(e2e_contrast_test ${E2E_DIR}/contrast_test.cpp)
target_link_libraries(e2e_contrast_test PRIVATE e2e_runner quorlin_tools GTest::gtest_main quorlin_options)
target_compile_definitions(e2e_contrast_test PRIVATE ${E2E_DEFINITIONS} QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc"
  QUORLIN_E2E_CONTRAST_WORK="${PROJECT_BINARY_DIR}/e2e_contrast")
add_dependencies(e2e_contrast_test quorlin disc)
add_test(NAME e2e_contrast COMMAND e2e_contrast_test)
# The front end's bank, built whole for its marks, needs more than the first arena's 24 MiB.
set_tests_properties(e2e_contrast PROPERTIES ENVIRONMENT "QUORLIN_HEADLESS=1;QUORLIN_MEM1_MIB=128" LABELS "e2e;long"
  COST 120)
# Two minutes beside the sanitizer pass on a quiet machine, five on a busy one.
quorlin_heavy(e2e_contrast PROCESSORS 4 TIMEOUT 1500)
