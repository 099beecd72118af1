// The intro panel both puzzle widgets show before play: a CONTINUE button at y 250 and a HELP
// button at y 400, centred, both "wii_fe_button_256" of the bank "fe". The pointer lights the
// button it is strictly inside (a sound when one lights up); a click (A let go) on a button
// presses it.
#pragma once
#include "framework/lsprite.h"
#include "tarko/containers/lsharedptr.h"

namespace Tarko_lib {

enum class QLIntroAction { None, Continue, Help };

// Makes and places the two buttons; CONTINUE starts lit.
void QLIntroPanelInit(lSharedPtr<lSprite>& continueButton, lSharedPtr<lSprite>& helpButton, bool& continueHot,
                      bool& helpHot);

// One tick of the buttons with the pointer at (px, py) in pixels; click: A was let go this tick.
// A press plays the confirm sound and logs "CONTINUE" or "HELP"; the caller acts on it.
QLIntroAction QLIntroPanelTick(const lSharedPtr<lSprite>& continueButton, const lSharedPtr<lSprite>& helpButton,
                               bool& continueHot, bool& helpHot, int px, int py, bool click);

} // namespace Tarko_lib
