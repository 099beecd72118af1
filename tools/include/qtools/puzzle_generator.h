// The sample disc's puzzle banks: "puz_<code>.lql" for the eight game languages, generated from
// the word lists and a seed. The same word lists, seed and counts give the same bytes.
//
// Every bank holds the same Sudoku puzzles (for any language) and Wordsearch puzzles of its
// language's word lists, `count` of each at difficulties 1 to 3 and `easyCount` at 0:
//   Sudoku 0: 6x6 solved by a block's last places alone; 1: 9x9 solved by singles, one in four
//   6x6 needing singles of rows, columns or cells; 2: 9x9 needing intersections or subsets;
//   3: 9x9 needing fish, wings or chains.
//   Wordsearch: the grids and words of wordsearchShape, one theme each, themes taken in turn.
// Ids come in blocks by type (Crossword from 0, Wordsearch from 500, Fitword from 1000, Sudoku
// from 1500), 125 to a difficulty, so that the word puzzles still to come have theirs.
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
// The Wordsearch puzzles of one language.
std::vector<BankPuzzle> generateWordsearchPuzzles(const WordLists& lists, const PuzzleGenOptions& options);

struct GeneratedBank {
    std::string fileName;  // "puz_<code>.lql"
    Bytes bytes;
};

// One language's bank: the Wordsearch puzzles of its lists, then the Sudoku puzzles every bank
// carries (generateSudokuPuzzles with the same options), in the index order deals rely on.
GeneratedBank generatePuzzleBank(const WordLists& lists, const std::vector<BankPuzzle>& sudoku,
                                 const PuzzleGenOptions& options);

// The eight banks from wordsDir (disc/words). Throws std::runtime_error naming the problems when
// a language's word lists have any, or std::invalid_argument for counts outside 0-125.
std::vector<GeneratedBank> generatePuzzleBanks(const std::string& wordsDir, const PuzzleGenOptions& options);

} // namespace qtools
