// The Fitword puzzles whose state blocks fitwordstate_fuzz reads and its seeds are written from,
// as the game's bank reads them.
#pragma once
#include "../../game/fitword_fixtures.h"

struct FitwordStatePuzzles {
    Tarko_lib::FitwordData roads, house;

    FitwordStatePuzzles() {
        rulesfixtures::RecordShelf shelf;
        roads = shelf.fitword(fwfixture::fourByFive(), 1);
        house = shelf.fitword(fwfixture::house(), 2);
    }
};
