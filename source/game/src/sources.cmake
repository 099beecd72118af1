# Sources of the game, appended to QUORLIN_GAME_SOURCES.
list(APPEND QUORLIN_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/qldialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlgame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlgameworld.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qllayoutdump.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qllanguage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlprofile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlpuzzlebank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlpuzzlechoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlpuzzlestate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlresourcemanager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlsavedata.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlsound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlsudoku.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qltitle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlwordsearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlkeyboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlprofileui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlfrontend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlbackgroundwidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlbackgroundui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlcombowidget.cpp
)
list(APPEND QUORLIN_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/qlmainmenuui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlpausemenuui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlhintui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlintropanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlheadtoheadplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlsudokuui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlsudokuwidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlsimplypuzzle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tuistring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlmenudata.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlmenuwidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlhelpui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlwordsearchui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlwordsearchwidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlanagram.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlmode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlpuzzlescreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlsimplypuzzlemenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlfitword.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlfitwordwidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlfitwordui.cpp
)
list(APPEND QUORLIN_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/qlcrossword.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlcrosswordwidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlcrosswordui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qltournament.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qltournamentmenu.cpp
)
list(APPEND QUORLIN_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/qlquickblast.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlquickblastmenu.cpp
)
list(APPEND QUORLIN_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/qlfastandfunmenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlfastandfun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlheadtoheadmenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qlheadtohead.cpp
)
