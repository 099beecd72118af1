// The puzzle bank checker behind puzzlecheck: reads a bank with the game's own reader and holds
// every puzzle to the limits the game relies on. It shares no solving or placing code with the
// generators, so that it checks them rather than repeats them (it takes their limits, and the
// game's layout of the Fitword's word list, from qtools).
//
// Rules: the game keeps the bank (header, index, ids below 2016) and loads every record; ids
// are unique and every pair's language is the bank's or any.
//   Sudoku: size 6 (blocks 2 wide, 3 high) or 9, 6 only at difficulties 0 and 1, the solution a
//   valid grid, the givens agreeing with it and leading to it alone.
//   Wordsearch: at most 255 cells and 255 trail cells, 1 to 127 words (at least 4 at difficulty
//   0), words of 3 or more letters, each on a straight trail as long as the word that spells it,
//   no two words with the same two end cells, no word readable anywhere else in the grid either
//   way, only the language's letters.
//   Fitword and Crossword: words of 2 letters or more of the language's keyboard, each once,
//   crossing letters agreeing, every run of two letters or more across or down exactly one
//   word, the letters one connected shape, every word crossing another; a spell-out word of 4
//   to 10 keyboard letters spelled by distinct cells, in order.
//   Fitword: at most 15 columns, 18 rows and 255 cells, 1 to 24 words sorted by length, a title
//   of 2 bytes or more, a saved state of at most 210 bytes, a word list that ends by y 440, one
//   solution only (its own solver), every down word droppable, and at difficulty 0 five words
//   with a letter of their own (the Fast and Fun deal).
//   Crossword: at most 13 x 13, answers of at most 13 letters, non-empty clues, words in the
//   order of their first cells (across first), at least one across word, a cell table naming
//   the words through each cell, a language whose keyboard types the answers, a saved state of
//   at most 210 bytes, and at difficulty 0 three words with a letter of their own.
//   Texts (titles, clues) only of characters the fonts draw.
//   Every grid of letters: no word of the blocklists (the shared one and the bank language's
//   own), in any spelling, readable along a line the player reads (Wordsearch: every line of the
//   grid in the eight directions; Fitword and Crossword: runs across and down), but for a
//   blocked word inside a longer word of the puzzle, read as that word reads (blocklist.h).
// And enough puzzles of each type at each difficulty, a third of the word puzzles at least
// carrying a spell-out word.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qcheck {

struct Problem {
    long id = -1;  // the puzzle, or -1 for the bank as a whole
    int type = 0;
    int difficulty = 0;
    std::string rule;  // ISO-8859-1, as the bank's letters are
};

struct Options {
    int language = -1;      // game language 0-7; -1: from the file name "puz_<code>.lql"
    int minCount = 20;      // puzzles of each type at each of difficulties 1-3
    int minEasyCount = 10;  // and at difficulty 0; either above 0 also asks for the spell-outs' third
    std::vector<std::string> blocklist;  // the blocked words of every bank, ISO-8859-1 (qtools::readBlocklist)
    std::map<int, std::vector<std::string>> languageBlocklists;  // and those of a bank of this game language
    std::map<int, std::vector<std::string>> languageForeignReadings;  // its readers' foreign readings (qtools::readForeignReadings)
};

struct Report {
    std::string file;
    int puzzles = 0;  // entries of the index
    std::vector<Problem> problems;
    std::map<std::pair<int, int>, int> counts;  // puzzles by type and difficulty
    int spellouts = 0;  // Crossword and Fitword puzzles with a spell-out word
    int wordPuzzles() const;  // Crossword and Fitword puzzles
};

// Checks the bank file at a host path. Uses the console platform's disc (pointed for the while at
// the file's folder) and its debug output (captured for the while).
Report checkBank(const std::string& path, const Options& options);

// "file: puzzle 512 (Wordsearch, difficulty 1): rule", or "file: rule" for the bank, the rule in
// UTF-8 (a German grid's letters as a terminal shows them).
std::string describe(const Report& report, const Problem& problem);

// "file: Crossword 15/30/30/30, Wordsearch ..., Fitword ..., Sudoku ...; spell-outs 120 of 210":
// the puzzles of each type at difficulties 0 to 3.
std::string coverage(const Report& report);

} // namespace qcheck
