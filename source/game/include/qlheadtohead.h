// Stand-in for the Head to Head mode, sub-game 5, until the mode lands (see qlstandinsubgame.h).
#pragma once
#include "qlstandinsubgame.h"

namespace Tarko_lib {

class QLHeadToHead : public QLStandInSubGame {
public:
    QLHeadToHead() : QLStandInSubGame("QLHeadToHead", true) {}

    // Ends the pause.
    void UnPause() { Log("UnPause"); }
};

} // namespace Tarko_lib
