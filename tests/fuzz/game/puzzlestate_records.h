// The puzzles whose state blocks puzzlestate_fuzz reads and its seeds are written from: a 9 by 9
// and a 6 by 6 Sudoku and a Wordsearch of three words, as the game's bank reads them.
#pragma once
#include "../../game/puzzlerules_fixtures.h"

struct StatePuzzles {
    Tarko_lib::SudokuData nine, six;
    Tarko_lib::WordsearchData words;

    StatePuzzles() {
        rulesfixtures::RecordShelf shelf;
        nine = shelf.sudoku(puzzlefixtures::sudoku(9, {0, 1, 2, 10, 11, 20, 30, 40, 50, 60, 70, 79, 80}), 1);
        six = shelf.sudoku(puzzlefixtures::sudoku(6, {0, 1, 7, 14, 21, 28, 35}), 2);
        words = shelf.wordsearch(rulesfixtures::wordPerRow(4, 5, 3), 2);
    }
};
