# Project-wide compile settings, applied per target so that third-party code keeps its own.
add_library(quorlin_options INTERFACE)
target_compile_options(quorlin_options INTERFACE -Wall -Wextra -fno-omit-frame-pointer)
if(QUORLIN_SANITIZE)
  target_compile_options(quorlin_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quorlin_options INTERFACE -fsanitize=address,undefined)
  target_compile_definitions(quorlin_options INTERFACE QUORLIN_ASAN=1)
endif()
if(QUORLIN_TSAN)
  # ThreadSanitizer, for the code that runs threads of its own (the tests labelled "threads").
  target_compile_options(quorlin_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(quorlin_options INTERFACE -fsanitize=thread)
  target_compile_definitions(quorlin_options INTERFACE QUORLIN_TSAN=1)
endif()
if(QUORLIN_FUZZ)
  # Coverage feedback for the fuzzer in every library of ours; the fuzz targets themselves link
  # the fuzzer's own main (see tests/fuzz/fuzz.cmake).
  target_compile_options(quorlin_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# quorlin_library(name SOURCES ... ) : a static library of ours with the project's options.
function(quorlin_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC quorlin_options)
endfunction()

# quorlin_hot_code(name) : the per-pixel code (the sdk's rasteriser, the engine's renderer and
# movie decoding) is built at -O3 in the optimised builds, where it measured about a tenth faster
# than at -O2. The rest stays at -O2: there GCC's flow warnings about the standard library's
# inlined code are exact, where at -O3 GCC 12 reports overlaps and bounds that cannot happen.
function(quorlin_hot_code name)
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O3>)
endfunction()
