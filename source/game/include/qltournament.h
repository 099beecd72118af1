// Stand-in for the Tournament mode, sub-game 1, until the mode lands (see qlstandinsubgame.h).
#pragma once
#include "qlstandinsubgame.h"

namespace Tarko_lib {

class QLTournament : public QLStandInSubGame {
public:
    QLTournament() : QLStandInSubGame("QLTournament", true) {}
};

} // namespace Tarko_lib
