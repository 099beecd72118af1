// Fitword puzzles for the rules', the screen's and the fuzz target's tests, as records of the
// tools' bank writer (read back through the game's own bank by rulesfixtures::RecordShelf).
#pragma once
#include <string>
#include <vector>

#include "puzzlerules_fixtures.h"
#include "qlfitword.h"
#include "qtools/puzzle_bank.h"

namespace fwfixture {

struct Word {
    int startCell;  // 1-based
    bool down;
    std::string word;
};

inline qtools::FitwordRecord record(int rows, int cols, const std::string& title, const std::vector<Word>& words) {
    qtools::FitwordRecord r;
    r.rows = (std::uint8_t)rows;
    r.cols = (std::uint8_t)cols;
    r.title = title;
    for (const Word& w : words)
        r.words.push_back({(std::uint8_t)w.startCell, w.down, (std::uint8_t)w.word.size(), w.word, "", w.word});
    return r;
}

// Four rows of five; BAR has BAT's length and first cell:
//   B A T # #      0  1  2  3  4      words: 0 BAT across from cell 0, 1 ROADS across from 10,
//   A # O # #      5  6  7  8  9             2 BAR down from 0, 3 TOAD down from 2
//   R O A D S     10 11 12 13 14
//   # # D # #     15 16 17 18 19
inline qtools::FitwordRecord fourByFive() {
    return record(4, 5, "Roads", {{1, false, "BAT"}, {11, false, "ROADS"}, {1, true, "BAR"}, {3, true, "TOAD"}});
}
enum { BAT = 0, ROADS = 1, BAR = 2, TOAD = 3 };

// Three by three with no blocks: every row and every column a word of 3.
//   C O W      words: 0 COW, 1 ARE, 2 TEN across; 3 CAT, 4 ORE, 5 WEN down
//   A R E
//   T E N
inline qtools::FitwordRecord threeByThree() {
    return record(3, 3, "Square",
                  {{1, false, "COW"}, {4, false, "ARE"}, {7, false, "TEN"}, {1, true, "CAT"}, {2, true, "ORE"}, {3, true, "WEN"}});
}

// Two words of four crossing on their O; swapped, they still agree where they cross (on L), so
// the grid fills with every letter wrong:
//   # S # #      0 MOLE across from cell 8, 1 SLOT down from cell 1
//   # L # #
//   M O L E
//   # T # #
inline qtools::FitwordRecord crossedPair() { return record(4, 4, "Moles", {{9, false, "MOLE"}, {2, true, "SLOT"}}); }
enum { MOLE = 0, SLOT = 1 };

// Two words of four across, both crossing OTTO on an O: swapped, each keeps a right letter, the
// O it shares with OTTO.
//   D O O R      0 DOOR across from cell 0, 1 OTTO down from cell 1, 2 BOWL across from cell 12
//   # T # #
//   # T # #
//   B O W L
inline qtools::FitwordRecord doors() {
    return record(4, 4, "Doors", {{1, false, "DOOR"}, {2, true, "OTTO"}, {13, false, "BOWL"}});
}
enum { DOOR = 0, OTTO = 1, BOWL = 2 };

// A grid of blocks and no words.
inline qtools::FitwordRecord noWords() { return record(3, 3, "", {}); }

// Ten by ten with twenty words of four, two across in each row (columns 0-3 and 5-8).
inline qtools::FitwordRecord tenByTen() {
    std::vector<Word> words;
    for (int row = 0; row < 10; ++row) {
        words.push_back({row * 10 + 1, false, std::string("ABC") + (char)('E' + row)});
        words.push_back({row * 10 + 6, false, std::string("WXY") + (char)('E' + row)});
    }
    return record(10, 10, "Twenty", words);
}

// HOUSE across the top, its letters H, U and E shared with three words down:
//   H O U S E      0 HOUSE across; 1 HAT, 2 UPS, 3 ELK down
//   A # P # L
//   T # S # K
inline qtools::FitwordRecord house() {
    return record(3, 5, "House", {{1, false, "HOUSE"}, {1, true, "HAT"}, {3, true, "UPS"}, {5, true, "ELK"}});
}

// The player's letters row by row, rows joined by '/': '#' a block, '.' an empty white cell.
inline std::string gridOf(const Tarko_lib::QLFitword& game) {
    std::string s;
    for (int c = 0; c < game.GetNumRows() * game.GetNumCols(); ++c) {
        if (c > 0 && c % game.GetNumCols() == 0) s += '/';
        s += game.GetLetter(c) == ' ' ? '#' : game.GetUserLetter(c) == ' ' ? '.' : game.GetUserLetter(c);
    }
    return s;
}

} // namespace fwfixture
