# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(audio_sound_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_test.cpp LIBS tarko_engine quorlin_tools)
quorlin_test(audio_device_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_test.cpp LIBS tarko_engine quorlin_tools)
target_include_directories(audio_device_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)
quorlin_test(audio_music_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/music_test.cpp LIBS tarko_engine quorlin_tools)
target_include_directories(audio_music_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)
