# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(render_texture_convert_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/texture_convert_test.cpp LIBS tarko_engine)
quorlin_test(render_texture_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/texture_test.cpp LIBS tarko_engine)
quorlin_test(render_renderer_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/renderer_test.cpp LIBS tarko_engine)
quorlin_test(render_drawbatch_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawbatch_test.cpp LIBS tarko_engine)

# What the renderer draws, against golden images under tests/golden/render.
quorlin_test(render_golden_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_golden_test.cpp LIBS tarko_engine PNG::PNG)
target_include_directories(render_golden_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)
target_compile_definitions(render_golden_test PRIVATE QUORLIN_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden")

# The cost of drawing through the renderer (a benchmark, not a test).
find_package(benchmark REQUIRED)
add_executable(render_bench ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
target_link_libraries(render_bench PRIVATE tarko_framework quorlin_tools benchmark::benchmark quorlin_options)
target_include_directories(render_bench PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host ${PROJECT_SOURCE_DIR}/tests/support)
