// Numbers the game modes and the puzzles pass between them.
#pragma once

namespace Tarko_lib {

// The game mode a puzzle is played in (the mode's sub-game index less one).
enum QLGameMode {
    QL_GAMEMODE_TOURNAMENT = 0,
    QL_GAMEMODE_QUICKBLAST = 1,
    QL_GAMEMODE_SIMPLYPUZZLE = 2,
    QL_GAMEMODE_FASTANDFUN = 3,
    QL_GAMEMODE_HEADTOHEAD = 4,
};

// The puzzle kinds as the modes, their records and the hint screen name them: single bits, so
// that a set of kinds fits one mask.
enum QLPuzzleTypeFlag {
    QL_PUZZLE_FITWORD = 1,
    QL_PUZZLE_CROSSWORD = 2,
    QL_PUZZLE_WORDSEARCH = 4,
    QL_PUZZLE_SUDOKU = 8,
    QL_PUZZLE_SPELLOUT = 16,
};

// The direction argument of the word puzzles' placement and selection.
enum eDirection { DIR_NONE = 0, DIR_HORIZONTAL = 1, DIR_VERTICAL = 2 };

} // namespace Tarko_lib
