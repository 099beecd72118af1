// The puzzle bank checker behind puzzlecheck: reads a bank with the game's own reader and holds
// every puzzle to the limits the game relies on. It shares no solving or placing code with the
// generators, so that it checks them rather than repeats them.
//
// Rules: the game keeps the bank (header, index, ids below 2016) and loads every record; ids
// are unique and every pair's language is the bank's or any; Sudoku: size 6 (blocks 2 wide, 3
// high) or 9, 6 only at difficulties 0 and 1, the solution a valid grid, the givens agreeing
// with it and leading to it alone; Wordsearch: at most 255 cells and 255 trail cells, 1 to 127
// words (at least 4 at difficulty 0), words of 3 or more letters, each on a straight trail as
// long as the word that spells it, no two words with the same two end cells, no word readable
// anywhere else in the grid either way, only the language's letters; and enough puzzles of each
// type at each difficulty.
#pragma once
#include <string>
#include <vector>

namespace qcheck {

struct Problem {
    long id = -1;  // the puzzle, or -1 for the bank as a whole
    int type = 0;
    int difficulty = 0;
    std::string rule;
};

struct Options {
    int language = -1;      // game language 0-7; -1: from the file name "puz_<code>.lql"
    int minCount = 20;      // Sudoku and Wordsearch puzzles at each of difficulties 1-3
    int minEasyCount = 10;  // and at difficulty 0
};

struct Report {
    std::string file;
    int puzzles = 0;  // entries of the index
    std::vector<Problem> problems;
};

// Checks the bank file at a host path. Uses the console platform's disc (pointed for the while at
// the file's folder) and its debug output (captured for the while).
Report checkBank(const std::string& path, const Options& options);

// "file: puzzle 512 (Wordsearch, difficulty 1): rule", or "file: rule" for the bank.
std::string describe(const Report& report, const Problem& problem);

} // namespace qcheck
