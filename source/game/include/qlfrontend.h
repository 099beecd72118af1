// Stand-in for the front end, sub-game 0, until its menus land: it logs what the world asks of
// it and shows nothing (a black screen).
#pragma once
#include "qlstandinsubgame.h"

namespace Tarko_lib {

class QLFrontEnd : public QLStandInSubGame {
public:
    QLFrontEnd() : QLStandInSubGame("QLFrontEnd", false) {}
};

} // namespace Tarko_lib
