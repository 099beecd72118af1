// Wordsearch puzzles for the puzzle banks: a theme's words on straight lines of a letter grid,
// the other cells filled by the language's letter frequencies, every word readable once only and
// no blocked word readable at all.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "qtools/blocklist.h"
#include "qtools/puzzle_bank.h"
#include "qtools/word_lists.h"

namespace qtools {

// The grid and the words of each bank difficulty.
struct WordsearchShape {
    int sides[2];  // the grid is square, of one of these sides (chosen at random)
    int minWords, maxWords;
    bool diagonals;  // down-right and up-right as well as across and down
    bool backwards;  // every line may also run the other way
};
const WordsearchShape& wordsearchShape(int difficulty);

// How often each byte is a letter of the language's words, for the filler.
using LetterWeights = std::array<std::uint32_t, 256>;
LetterWeights letterWeights(const std::vector<WordTheme>& themes);

// A puzzle of one theme at a bank difficulty (0-3). Words that contain another chosen word, or
// its reverse, are left out, and so are words the blocklist refuses (Blocklist::refuses, read
// both ways); a grid in which a word can be read a second time, or a blocked word read at all
// in any of the eight directions (in the filler or across words; inside a word only as
// blocklist.h allows), is mended or made again. The same arguments give the same puzzle. Throws std::runtime_error when
// the theme has too few words that fit.
WordsearchRecord generateWordsearch(const WordTheme& theme, const LetterWeights& weights, const Blocklist& blocklist,
                                    int difficulty, std::uint64_t seed);

} // namespace qtools
