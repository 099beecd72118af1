// The Crosswords whose state blocks crosswordstate_fuzz reads and its seeds are written from: the
// 4 by 5 grid on the plain keyboard and the German grid (with A umlaut and sharp s) on the German
// one, as the game's bank reads them.
#pragma once
#include "../../game/crossword_fixtures.h"
#include "../../game/puzzlerules_fixtures.h"

struct CrosswordStatePuzzles {
    Tarko_lib::CrosswordData plain, german;

    CrosswordStatePuzzles() {
        rulesfixtures::RecordShelf shelf;
        plain = shelf.crossword(cwfixture::batRoads(), 1);
        german = shelf.crossword(cwfixture::german(), 2, 3);
    }
};
