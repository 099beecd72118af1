// What the four puzzle widgets do alike in a Head to Head match (QLGameMode 4), from the active
// profile's match record: they stand still once a Marathon clock has run out, and they draw the
// two players' lines with the player on turn in the player font.
#pragma once
#include "framework/lfont.h"
#include "tarko/containers/lsharedptr.h"

namespace Tarko_lib {

// Whether a puzzle of gameMode takes no input and keeps its timers still: a Head to Head whose
// Marathon clock has really run out (its time, not its whole seconds shown, is used up). A Sprint
// has no clock to run out.
bool QLHeadToHeadHeld(int gameMode);

// The font of a player's line: the player font for the player on turn when the disc has it,
// otherwise the screen's own.
const lSharedPtr<lFont>& QLPlayerLineFont(bool onTurn, const lSharedPtr<lFont>& playerFont, const lSharedPtr<lFont>& screenFont);

} // namespace Tarko_lib
