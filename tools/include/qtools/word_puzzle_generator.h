// Fitword and Crossword puzzles for the puzzle banks, on the crossing grids of word_grid.h.
//
// A Fitword is a theme's words (its title above them) to be dragged into their places: at most
// 15 columns, 18 rows (the generator keeps to 17, see fitwordShape) and 255 cells, 24 words,
// listed by length, with one way only to place them, every down word droppable where no across
// run of its length takes it first, and a saved state that fits the game's 210 bytes. A
// Crossword is clue-list answers in a grid of at most 13 x 13, its words ordered by first cell
// (across before down on a shared one) as the clue numbers need. Both grade by wordGridScore
// to their bank difficulty, and difficulty 0 (Fast and Fun) keeps enough words with a letter of
// their own for the mode's deal: 5 Fitword words are taken away, 3 Crossword words cleared.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "qtools/blocklist.h"
#include "qtools/puzzle_bank.h"
#include "qtools/word_grid.h"
#include "qtools/word_lists.h"

namespace qtools {

constexpr int kFitwordMaxCols = 15, kFitwordMaxRows = 18, kFitwordMaxCells = 255, kFitwordMaxWords = 24;
constexpr int kCrosswordMaxSide = 13;
// The 210-byte area the modes keep a puzzle's state in.
constexpr int kSavedStateBytes = 210;
// The Fast and Fun deal: Fitword words taken away, Crossword words cleared.
constexpr int kFitwordDealt = 5, kCrosswordDealt = 3;
// The Fitword's word list is laid out from y 52 (72 under a title) in groups of one length, 12
// pixels a line; it stays above this line, the bottom of its panel.
constexpr int kFitwordListBottom = 440;

// The grid each bank difficulty asks for; its words' range is loose, the grade decides.
const WordGridShape& fitwordShape(int difficulty);
const WordGridShape& crosswordShape(int difficulty);

// Bytes of the saved state: Fitword 4W + 8 + ceil(W/8) + ceil(cells/8), Crossword cells + W + 6.
constexpr int fitwordStateBytes(int words, int cells) { return 4 * words + 8 + (words + 7) / 8 + (cells + 7) / 8; }
constexpr int crosswordStateBytes(int words, int cells) { return cells + words + 6; }

// Where the word list of a Fitword with words of these lengths (in the record's order) ends, as
// the game lays it out.
int fitwordListBottom(const std::vector<std::size_t>& lengths, bool titled);

// Ways to place a Fitword's words in its slots (each word once, letters agreeing where slots
// cross), counted up to `limit`.
int countFitwordSolutions(const FitwordRecord& record, int limit = 2);

// A Fitword of one theme at a bank difficulty (0-3), kept clear of the blocklist (read across
// and down, its only readings are its words: none is itself a blocked word), with a
// spell-out word when `spellout` is set and one fits. Throws std::runtime_error when the theme
// cannot make one.
FitwordRecord generateFitword(const WordTheme& theme, const std::vector<std::string>& spellouts, const Blocklist& blocklist,
                              int difficulty, bool spellout, std::uint64_t seed);

// A Crossword of a language's clue list, likewise.
CrosswordRecord generateCrossword(const std::vector<ClueEntry>& clues, const std::vector<std::string>& spellouts,
                                  const Blocklist& blocklist, int difficulty, bool spellout, std::uint64_t seed);

} // namespace qtools
