// The sample disc's puzzle banks: "puz_<code>.lql" for the eight game languages, generated from
// the word sources (word_lists.h) and a seed. The same sources, seed and counts give the same
// bytes.
//
// Every bank holds the same Sudoku puzzles (for any language) and Crossword, Wordsearch and
// Fitword puzzles of its language's sources, `count` of each type at difficulties 1 to 3 and
// `easyCount` at 0:
//   Sudoku 0: 6x6 solved by a block's last places alone; 1: 9x9 solved by singles, one in four
//   6x6 needing singles of rows, columns or cells; 2: 9x9 needing intersections or subsets;
//   3: 9x9 needing fish, wings or chains.
//   Wordsearch: the grids and words of wordsearchShape, one theme each, themes taken in turn.
//   Fitword: one theme each, its title above the words, themes taken in turn; Crossword: the
//   clue list's answers (word_puzzle_generator.h). Two word puzzles in three carry a spell-out
//   word for the Anagram.
// No grid shows a word of the blocklist. Ids come in blocks by type (Crossword from 0,
// Wordsearch from 500, Fitword from 1000, Sudoku from 1500), 125 to a difficulty.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "qtools/puzzle_bank.h"
#include "qtools/word_lists.h"

namespace qtools {

struct PuzzleGenOptions {
    std::uint64_t seed = 1;
    int count = 30;      // per type at difficulties 1-3
    int easyCount = 15;  // per type at difficulty 0
};

constexpr std::uint32_t kIdsPerType = 500;
constexpr std::uint32_t kIdsPerDifficulty = 125;
// The first id of a type's block at a difficulty.
std::uint32_t firstPuzzleId(PuzzleKind kind, int difficulty);

// The Sudoku puzzles every bank carries.
std::vector<BankPuzzle> generateSudokuPuzzles(const PuzzleGenOptions& options);
// The puzzles of one type for one language.
std::vector<BankPuzzle> generateWordsearchPuzzles(const WordLists& lists, const PuzzleGenOptions& options);
std::vector<BankPuzzle> generateFitwordPuzzles(const WordLists& lists, const PuzzleGenOptions& options);
std::vector<BankPuzzle> generateCrosswordPuzzles(const WordLists& lists, const PuzzleGenOptions& options);

struct GeneratedBank {
    std::string fileName;  // "puz_<code>.lql"
    Bytes bytes;
};

// One language's bank: its Crossword, Wordsearch and Fitword puzzles, then the Sudoku puzzles
// every bank carries (generateSudokuPuzzles with the same options), in type order.
GeneratedBank generatePuzzleBank(const WordLists& lists, const std::vector<BankPuzzle>& sudoku,
                                 const PuzzleGenOptions& options);

// The eight banks from wordsDir (disc/words). Throws std::runtime_error naming the problems when
// a language's sources have any, or std::invalid_argument for counts outside 0-125.
std::vector<GeneratedBank> generatePuzzleBanks(const std::string& wordsDir, const PuzzleGenOptions& options);

} // namespace qtools
