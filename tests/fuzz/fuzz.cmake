# Fuzz targets. Every reader of outside input (a file format, a script, a saved block, an
# option) has one, registered in tests/fuzz/<area>/fuzz.cmake; every such file is included
# here. They are built by the fuzz preset only (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer):
#
#   quorlin_fuzz(<name>
#     SOURCES <files>...        the target: defines LLVMFuzzerTestOneInput (and may define
#                               LLVMFuzzerInitialize); tests/fuzz/support is on its include path
#     LIBS <libraries>...       what it reads through
#     [SEEDS <item>...]         its first inputs: a folder (its files are copied) or a .cpp file,
#                               built into a program that is run with a folder as its one
#                               argument and writes seed files there, with the tools/ writers
#                               (it links quorlin_tools and SEED_LIBS)
#     [SEED_LIBS <libraries>...]
#     [ARGS <libFuzzer flags>...])  for example -max_len=65536 or -dict=<file>
#
# Paths are relative to the file that calls quorlin_fuzz. The seeds are made when the target is
# built, in <build>/fuzzing/seeds/<name>. CTest runs each target for QUORLIN_FUZZ_SECONDS (the
# environment's, else the cache value, 3 by default) over <build>/fuzzing/corpus/<name>, which
# is kept between runs and collects what the fuzzer finds, and the seeds. A crash, a sanitizer
# report, a leak of the tracked allocator or a slow input fails the test and leaves the input in
# <build>/fuzzing/artifacts/<name>/; `<build>/<target> <that file>` replays it.
# `scripts/fuzz [seconds]` runs them all for longer.
#
# Every target is linked with support/fuzz_platform.cpp, which settles the console platform's
# settings (headless, a first arena large enough for the fuzzer's own allocations, which go
# through the tracked allocator) before anything can start the platform.

set(QUORLIN_FUZZ_SECONDS 3 CACHE STRING "Seconds each fuzz target runs in the test command")
set(QUORLIN_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzzing)
# Every fuzz target with its seeds: what the fuzz build preset builds, leaving out the game's
# and the tools' programs, which no fuzz test runs.
add_custom_target(fuzzers)

function(quorlin_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;SEEDS;SEED_LIBS;ARGS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/ REGEX "^[^/]")
  add_executable(${name} ${ARG_SOURCES} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/support/fuzz_platform.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} sdk quorlin_options)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/support)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)

  set(seeds ${QUORLIN_FUZZ_DIR}/seeds/${name})
  set(stamp ${QUORLIN_FUZZ_DIR}/seeds/${name}.stamp)
  set(commands COMMAND ${CMAKE_COMMAND} -E rm -rf ${seeds} COMMAND ${CMAKE_COMMAND} -E make_directory ${seeds})
  set(depends)
  set(index 0)
  foreach(item IN LISTS ARG_SEEDS)
    cmake_path(ABSOLUTE_PATH item BASE_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
    if(IS_DIRECTORY ${item})
      file(GLOB_RECURSE files CONFIGURE_DEPENDS ${item}/*)
      list(APPEND depends ${files})
      list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_directory ${item} ${seeds})
    elseif(item MATCHES "\\.cpp$")
      math(EXPR index "${index} + 1")
      set(generator ${name}_seeds${index})
      add_executable(${generator} ${item})
      target_link_libraries(${generator} PRIVATE quorlin_tools ${ARG_SEED_LIBS} quorlin_options)
      target_include_directories(${generator} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/support)
      list(APPEND depends ${generator})
      list(APPEND commands COMMAND ${CMAKE_COMMAND} -E env QUORLIN_HEADLESS=1 $<TARGET_FILE:${generator}> ${seeds})
    else()
      message(FATAL_ERROR "quorlin_fuzz(${name}): ${item} is neither a folder nor a .cpp seed generator")
    endif()
  endforeach()
  add_custom_command(OUTPUT ${stamp} ${commands} COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${depends} COMMENT "Seeds of ${name}" VERBATIM)
  add_custom_target(${name}_seeds ALL DEPENDS ${stamp})
  add_dependencies(fuzzers ${name} ${name}_seeds)

  add_test(NAME fuzz.${name}
    COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run_fuzzer.sh $<TARGET_FILE:${name}> ${QUORLIN_FUZZ_DIR} ${name}
            ${QUORLIN_FUZZ_SECONDS} ${ARG_ARGS})
  set_tests_properties(fuzz.${name} PROPERTIES ENVIRONMENT QUORLIN_HEADLESS=1 LABELS fuzz)
endfunction()

file(GLOB QUORLIN_FUZZ_AREAS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*/fuzz.cmake)
list(SORT QUORLIN_FUZZ_AREAS)
foreach(area IN LISTS QUORLIN_FUZZ_AREAS)
  include(${area})
endforeach()
