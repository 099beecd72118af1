// Crossword records built in code, for the rules', the widget's and the screen's tests and the
// state block's fuzz target. A record is its words; its cells are worked out from them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "qtools/puzzle_bank.h"

namespace cwfixture {

// A rows by cols record of the words (start cell 0-based, down or across), in that order, each
// cell naming the word across and the word down through it. Crossing words must agree.
inline qtools::CrosswordRecord build(int rows, int cols, const std::vector<qtools::CrosswordWord>& words) {
    qtools::CrosswordRecord r;
    r.rows = (std::uint8_t)rows;
    r.cols = (std::uint8_t)cols;
    r.words = words;
    r.cells.assign((size_t)(rows * cols), qtools::CrosswordCell{});
    for (size_t i = 0; i < words.size(); ++i) {
        const qtools::CrosswordWord& w = words[i];
        for (size_t k = 0; k < w.word.size(); ++k) {
            qtools::CrosswordCell& c = r.cells[w.startCell + k * (w.down ? (size_t)cols : 1)];
            (w.down ? c.wordIndexD : c.wordIndexA) = (std::uint8_t)i;
            (w.down ? c.wordLetterD : c.wordLetterA) = (std::uint8_t)k;
        }
    }
    return r;
}

// 4 rows of 5, numbered 1, 1, 2, 3:
//   B A T # #     BAT across from cell 0, BAR down from 0,
//   A # O # #     TOAD down from 2, ROADS across from 10
//   R O A D S
//   # # D # #
inline qtools::CrosswordRecord batRoads() {
    return build(4, 5,
                 {{0, false, "Flying mammal", "BAT"},
                  {0, true, "Place for a drink", "BAR"},
                  {2, true, "Warty amphibian", "TOAD"},
                  {10, false, "Ways for cars", "ROADS"}});
}

// A grid of blocks only.
inline qtools::CrosswordRecord noWords() { return build(2, 2, {}); }

// One word, down: C A T in a column of three.
inline qtools::CrosswordRecord noAcross() { return build(3, 1, {{0, true, "Pet that purrs", "CAT"}}); }

// German, 3 by 3, with A umlaut and sharp s (ISO-8859-1 bytes):
//   B Ä R
//   # # U
//   # # ß
inline qtools::CrosswordRecord german() {
    return build(3, 3,
                 {{0, false, "Gro\xDF" "es Raubtier mit dickem Fell", "B\xC4R"},
                  {2, true, "Schwarzer Belag im Schornstein", "RU\xDF"}});
}

// 10 by 10 with 20 words: every row and every column a word of ten letters.
inline qtools::CrosswordRecord tenByTen() {
    std::vector<qtools::CrosswordWord> words;
    auto letter = [](int row, int col) { return (char)('A' + (row * 3 + col) % 26); };
    for (int row = 0; row < 10; ++row) {
        std::string w;
        for (int col = 0; col < 10; ++col) w += letter(row, col);
        words.push_back({(std::uint8_t)(row * 10), false, "Row " + std::to_string(row + 1), w});
    }
    for (int col = 0; col < 10; ++col) {
        std::string w;
        for (int row = 0; row < 10; ++row) w += letter(row, col);
        words.push_back({(std::uint8_t)col, true, "Column " + std::to_string(col + 1), w});
    }
    return build(10, 10, words);
}

} // namespace cwfixture
