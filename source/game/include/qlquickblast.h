// Stand-in for the Quick Blast mode, sub-game 2, until the mode lands (see qlstandinsubgame.h).
#pragma once
#include "qlstandinsubgame.h"

namespace Tarko_lib {

class QLQuickBlast : public QLStandInSubGame {
public:
    QLQuickBlast() : QLStandInSubGame("QLQuickBlast", true) {}

    // Ends the whole Quick Blast game (the pause menu's Abandon mode).
    void AbandonMode() { Log("AbandonMode"); }
    // Lets the mode's clock run again after a pause.
    void UnPause() { Log("UnPause"); }
};

} // namespace Tarko_lib
