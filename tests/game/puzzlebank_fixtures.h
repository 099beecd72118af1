// Small, sound puzzle records of every kind, for the bank reader's and the checker's tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "qtools/puzzle_bank.h"

namespace puzzlefixtures {

// A solved grid of size 6 (blocks 2 wide, 3 high) or 9 (blocks 3 by 3), from a pattern.
inline std::vector<std::int8_t> solvedGrid(int n) {
    std::vector<std::int8_t> g((std::size_t)(n * n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            g[(std::size_t)(r * n + c)] = (std::int8_t)(n == 9 ? (r * 3 + r / 3 + c) % 9 + 1 : ((r % 3) * 2 + r / 3 + c) % 6 + 1);
    return g;
}

// The solved grid with the cells of `blanks` (indices) emptied.
inline qtools::SudokuRecord sudoku(int n, const std::vector<int>& blanks) {
    qtools::SudokuRecord r;
    r.size = (std::uint8_t)n;
    r.solution = solvedGrid(n);
    r.givens = r.solution;
    for (int i : blanks) r.givens[(std::size_t)i] = 0;
    return r;
}

// 3 rows of 4:   D O G Q
//                Z C A T
//                Q Z J X
inline qtools::WordsearchRecord wordsearch() {
    qtools::WordsearchRecord r;
    r.rows = 3;
    r.cols = 4;
    r.title = "Pets";
    r.grid = "DOGQZCATQZJX";
    r.words = {{0, 2, "DOG"}, {3, 5, "CAT"}};
    r.trail = {0, 1, 2, 5, 6, 7};
    return r;
}

// 3 by 3:  C A T
//          A # #
//          R # #
inline qtools::CrosswordRecord crossword(bool withSpellout) {
    qtools::CrosswordRecord r;
    r.rows = 3;
    r.cols = 3;
    r.words = {{0, false, "Feline", "CAT"}, {0, true, "Vehicle", "CAR"}};
    r.cells.assign(9, qtools::CrosswordCell{});
    r.cells[0] = {0, 0, 1, 0};
    r.cells[1] = {0, 1, 255, 255};
    r.cells[2] = {0, 2, 255, 255};
    r.cells[3] = {255, 255, 1, 1};
    r.cells[6] = {255, 255, 1, 2};
    if (withSpellout) r.spellout = qtools::SpelloutRecord{"ACT", {2, 1, 3}};
    return r;
}

inline qtools::FitwordRecord fitword(bool withSpellout) {
    qtools::FitwordRecord r;
    r.rows = 3;
    r.cols = 3;
    r.title = "Tiny";
    r.words = {{1, false, 3, "CAT", "A pet", "C A T"}, {1, true, 3, "CAR", "Wheels", "C A R"}};
    if (withSpellout) r.spellout = qtools::SpelloutRecord{"ARC", {4, 2, 1}};
    return r;
}

// A bank's puzzles of every kind: both Sudoku sizes, Crosswords and Fitwords with and without a
// spell-out, for language 3 or any language, ids up to 2015.
inline std::vector<qtools::BankPuzzle> everyKind() {
    return {
        {7, -1, 2, sudoku(9, {0, 10, 80})},
        {8, 3, 0, sudoku(6, {5, 35})},
        {1200, 3, 1, wordsearch()},
        {30, -1, 3, crossword(true)},
        {31, 3, 2, crossword(false)},
        {2015, 3, 1, fitword(true)},
        {40, -1, 0, fitword(false)},
    };
}

} // namespace puzzlefixtures
