# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
quorlin_test(movie_player_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/thpplayer_test.cpp LIBS tarko_engine quorlin_tools
  LABELS threads)
target_include_directories(movie_player_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host
  ${PROJECT_SOURCE_DIR}/engine/movie/src/thp/include)
quorlin_test(movie_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/lmovie_test.cpp LIBS tarko_engine quorlin_tools LABELS threads)
target_include_directories(movie_test PRIVATE ${PROJECT_SOURCE_DIR}/sdk/host)
quorlin_test_in_one_process(movie_test)
