# Sources of this area, appended to TARKO_FRAMEWORK_SOURCES.
list(APPEND TARKO_FRAMEWORK_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ldialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/levent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lmenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lproperty.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lfont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lsplashscreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lsprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lspritebank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lspritemanager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lsystemmessages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ltext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lzssdecode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lsoundmanager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lstoragemanagerwii.cpp
)
