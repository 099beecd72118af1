// Stand-in for the Simply Puzzle mode, sub-game 3, until the mode lands (see
// qlstandinsubgame.h).
#pragma once
#include "qlstandinsubgame.h"

namespace Tarko_lib {

class QLSimplyPuzzle : public QLStandInSubGame {
public:
    QLSimplyPuzzle() : QLStandInSubGame("QLSimplyPuzzle", true) {}
};

} // namespace Tarko_lib
