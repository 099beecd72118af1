# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(framework_sigslot_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sigslot_test.cpp
  LIBS tarko_framework)
quorlin_test(framework_game_skeleton_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_skeleton_test.cpp
  LIBS tarko_framework)
quorlin_test(framework_property_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/property_test.cpp
  LIBS tarko_framework)
quorlin_test(lzss_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/lzss_test.cpp LIBS tarko_framework quorlin_tools)
quorlin_test(framework_text_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_test.cpp LIBS tarko_framework quorlin_tools)
target_compile_definitions(framework_text_test PRIVATE QUORLIN_DISC_SOURCES="${PROJECT_SOURCE_DIR}/disc")
quorlin_test(framework_dialog_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialog_test.cpp LIBS tarko_framework)
quorlin_test(framework_menu_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_test.cpp LIBS tarko_framework)
# The disc probe's reads are counted by wrapping the disc's read call.
quorlin_test(framework_event_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/event_test.cpp LIBS tarko_framework)
target_link_options(framework_event_test PRIVATE -Wl,--wrap=DVDReadAsyncPrio)
quorlin_test(framework_spritebank_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/spritebank_test.cpp
  LIBS tarko_framework quorlin_tools)
quorlin_test(framework_soundmanager_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/soundmanager_test.cpp
  LIBS tarko_framework quorlin_tools)
target_include_directories(framework_soundmanager_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)
# Heavy though it runs no game: its kill tests fork and kill hundreds of saving children.
quorlin_test(framework_storage_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/storage_test.cpp
  LIBS tarko_framework quorlin_tools HEAVY)

# The sprite renderer, sprites, fonts and the splash sequence: golden images under
# tests/golden/framework, fixtures from the tools.
foreach(name spritemanager sprite font)
  quorlin_test(framework_${name}_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/${name}_test.cpp
    LIBS tarko_framework quorlin_tools PNG::PNG)
  target_include_directories(framework_${name}_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host
    ${PROJECT_SOURCE_DIR}/tests/engine/render)
  target_compile_definitions(framework_${name}_test PRIVATE QUORLIN_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden")
endforeach()
# The splash sequence plays movies, whose player runs threads of its own.
quorlin_test(framework_splash_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/splash_test.cpp
  LIBS tarko_framework quorlin_tools LABELS threads)
target_include_directories(framework_splash_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host
  ${PROJECT_SOURCE_DIR}/tests/engine/render)
quorlin_test(framework_ui_manager_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_manager_test.cpp LIBS tarko_framework)
quorlin_test(framework_ui_widget_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_widget_test.cpp LIBS tarko_framework)
quorlin_test(framework_ui_widget_input_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_widget_input_test.cpp
  LIBS tarko_framework)
quorlin_test(framework_ui_mouse_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_mouse_test.cpp LIBS tarko_framework)
# The widget demo: drawn headless and compared with tests/golden/framework/widget_demo.png.
quorlin_test(framework_ui_widget_demo_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_widget_demo_test.cpp
  LIBS tarko_framework quorlin_tools PNG::PNG)
target_include_directories(framework_ui_widget_demo_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host
  ${PROJECT_SOURCE_DIR}/tests/engine/render)
target_compile_definitions(framework_ui_widget_demo_test PRIVATE QUORLIN_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden")
