// A debug record of what the top screen shows, frame by frame (quorlin --dump-layout): the UI
// layers with their top screens, then the top screen's widgets and the components it drew -
// toolkit buttons, texts, radio buttons and spinners, list-menu rows - each with its rectangle
// in pixels, its text id, and whether it is enabled and visible. Scripts find a button by its
// text id through it, so that they survive art and layout changes. It only records: nothing in
// play reads it.
//
// A frame's text, one line each:
//     layer INDEX LAYER_ID SCREEN_ID        every layer, bottom first ("-" for no screen)
//     widget X Y W H visible=V "ID"          the top screen's widget tree, in pre-order
//     KIND X Y W H enabled=E visible=V ids=N "TEXT"
// KIND is button, back, help, text (a line of text as drawn: a wrapped text gives one per line,
// each with the text's id), spinner, radio, row or key (a key of the on-screen keyboard,
// its letter as the text, "DEL" and "SPACE" for the delete key and the space bar); N is the text
// id (-1 when the text is none of the table's); coordinates are whole pixels of the 640x480
// display.
#pragma once
#include "tarko/containers/lstring.h"

namespace Tarko_lib {

class lUIManager;

namespace QLLayoutDump {

// Whether records are kept (off unless the program asks).
void SetEnabled(bool on);
bool Enabled();
// Starts a frame's record: the layers of the manager and their top screens. Components drawn
// from now on belong to the top screen while TopScreen(true) holds.
void BeginFrame(lUIManager* manager);
// Set around the drawing of the top layer's top screen.
void TopScreen(bool drawing);
bool DrawingTopScreen();
// A component the top screen drew (pixels).
void Component(const char* kind, float x, float y, float w, float h, int textId, bool enabled, bool visible,
               const char* text);
// The frame's record, ended by the top screen's widget tree.
const lString& EndFrame(lUIManager* manager);

} // namespace QLLayoutDump
} // namespace Tarko_lib
