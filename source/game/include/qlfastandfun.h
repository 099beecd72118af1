// Stand-in for the Fast and Fun mode, sub-game 4, until the mode lands (see qlstandinsubgame.h).
#pragma once
#include "qlstandinsubgame.h"

namespace Tarko_lib {

class QLFastAndFun : public QLStandInSubGame {
public:
    QLFastAndFun() : QLStandInSubGame("QLFastAndFun", true) {}

    // Lets the mode's clock run again after a pause.
    void UnPause() { Log("UnPause"); }
};

} // namespace Tarko_lib
