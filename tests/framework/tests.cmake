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
quorlin_test(framework_spritebank_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/spritebank_test.cpp
  LIBS tarko_framework quorlin_tools)
quorlin_test(framework_soundmanager_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/soundmanager_test.cpp
  LIBS tarko_framework quorlin_tools)
target_include_directories(framework_soundmanager_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)
