// The grid both word puzzles are built on: words laid across and down so that each crosses one
// laid before it, and no two letters touch unless a word joins them. Every run of two or more
// letters across or down is then exactly one word, the letters form one connected shape, and
// every word crosses another. The Fitword and Crossword generators (word_puzzle_generator.h)
// fill it from their lists; this part knows nothing of either record.
#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "qtools/puzzle_bank.h"

namespace qtools {

struct GridWord {
    int row = 0, col = 0;  // of the first letter, 0-based
    bool down = false;
    std::string word;
    int cell(int cols, std::size_t letter) const { return down ? (row + (int)letter) * cols + col : row * cols + col + (int)letter; }
};

struct WordGrid {
    int rows = 0, cols = 0;
    std::vector<GridWord> words;  // in the order they were laid

    // rows x cols letters, row by row; '\0' for a block.
    std::string letters() const;
    // Cells in two words.
    int crossings() const;
    // How many words have a letter that no other word shares.
    int wordsWithOwnLetter() const;
};

// The grid's limits and how many words it is to hold.
struct WordGridShape {
    int maxCols, maxRows, maxCells;
    int minWords, maxWords;
};

// Lays words of the candidates (each at most once, none longer than the grid allows) until a
// number of words drawn from the shape's range is reached or none fits more; the grid is then
// cut to the letters' bounding box. False when fewer than shape.minWords were laid. Places that
// cross more words and widen the grid less are preferred, so grids come out compact.
bool layWordGrid(const std::vector<std::string>& candidates, const WordGridShape& shape, std::mt19937_64& rng,
                 WordGrid& out);

// How hard a word grid is to solve, from its size, its words and its crossings: each word adds
// to the work, and so does every 16 cells of the grid; crossings, which give letters away,
// take some back. The generators grade with it (difficultyOfScore).
double wordGridScore(const WordGrid& grid);
// The bank difficulty (1-3) a score grades as; difficulty 0, the Fast and Fun set, is graded by
// the generators' own limits.
int difficultyOfScore(double score);

// A hidden word for the Anagram from the spell-out list: a word of minLetters to maxLetters
// letters, none of the puzzle's own, whose letters lie in distinct cells of the grid; the cells
// (1-based) in the word's order. None when no listed word fits.
std::optional<SpelloutRecord> chooseSpellout(const WordGrid& grid, const std::vector<std::string>& spellouts,
                                             std::size_t minLetters, std::size_t maxLetters, std::mt19937_64& rng);

} // namespace qtools
