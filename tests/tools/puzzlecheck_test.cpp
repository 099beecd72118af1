// The puzzle bank checker: tiny banks that break one rule each are refused with that rule named,
// and the banks puzzlegen makes from the sample disc's word sources pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "../game/puzzlebank_fixtures.h"
#include "puzzle_check.h"
#include "qtools/puzzle_bank.h"
#include "qtools/puzzle_generator.h"
#include "qtools/sudoku_generator.h"
#include "qtools/word_lists.h"
#include "temp_dir.h"

namespace {

using qtools::BankPuzzle;
using qtools::Bytes;

// Each check goes through a real file in a directory of the fixture's own: the bank's bytes are
// written out, read back by the checker, and its problems flattened to text that the tests compare
// whole. gtest builds a new fixture for each test, while several checks within one test overwrite
// the same file name.
class PuzzleCheckTest : public ::testing::Test {
protected:
    // The options open with the bank's language, then the fewest puzzles wanted of each kind at
    // difficulties 0 to 2 and at difficulty 3, then the blocked words shared by all languages and
    // those by language. The default zeros ask for no minimum, so a bank of one puzzle can pass. A
    // language of -1 is taken from the file name, which is why the name can be chosen.
    qcheck::Report check(const Bytes& bank, qcheck::Options options = {0, 0, 0, {}, {}, {}}, const std::string& name = "puz_uken.lql") {
        std::string path = m_dir / name;
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the checker opens it.
        std::ofstream(path, std::ios::binary).write((const char*)bank.data(), (std::streamsize)bank.size());
        return qcheck::checkBank(path, options);
    }
    // One line for each problem, in the report's order, and an empty string when there is none.
    // Comparing the whole text catches an extra problem as well as a missing one, and a failed
    // comparison prints them all.
    static std::string all(const qcheck::Report& report) {
        std::string text;
        for (const qcheck::Problem& p : report.problems) text += qcheck::describe(report, p) + "\n";
        return text;
    }

    TempDir m_dir{"quorlin-puzzlecheck"};
};

// A Sudoku with exactly two solutions: a generated solution without the four corners of a
// rectangle whose two digits can change places (two rows of one band, two columns of two stacks).
qtools::SudokuRecord twoSolutions() {
    // There is no upper bound: the loop ends only when a seed's solution holds such a rectangle.
    for (std::uint64_t seed = 1;; ++seed) {
        qtools::SudokuRecord r = qtools::generateSudoku(9, qtools::SudokuGrade::BlockSingles, qtools::SudokuGrade::Singles, seed);
        const auto& s = r.solution;
        // The second row stays in the first one's band and the second column starts in the next
        // stack: for r1 = 4 only row 5 is tried, for c1 = 4 columns 6 to 8. The two cells of a
        // column then share a box, so changing the digits over leaves each row, column and box
        // with the same digits.
        for (int r1 = 0; r1 < 9; ++r1)
            for (int r2 = r1 + 1; r2 < r1 / 3 * 3 + 3; ++r2)
                for (int c1 = 0; c1 < 9; ++c1)
                    for (int c2 = c1 / 3 * 3 + 3; c2 < 9; ++c2) {
                        int a = r1 * 9 + c1, b = r1 * 9 + c2, c = r2 * 9 + c1, d = r2 * 9 + c2;
                        // The corners must read x y over y x. a and b lie in one row of a valid
                        // solution, so x and y differ without a test for it.
                        if (s[a] != s[d] || s[b] != s[c]) continue;
                        r.givens = s;
                        // With the other 77 cells given, each corner can hold only x or y, and
                        // choosing one corner settles the other three: two solutions exactly. The
                        // record's solution stays one of them, so its givens still agree with it
                        // and only uniqueness is broken.
                        r.givens[a] = r.givens[b] = r.givens[c] = r.givens[d] = 0;
                        return r;
                    }
    }
}

// A word grid drawn as rows of letters, '.' for a block; its words are its runs of two letters or
// more.
struct Drawn {
    int rows, cols;
    std::vector<qtools::CrosswordWord> words;  // by first cell, across first; 0-based cells
};
// The picture needs at least one row, and each row must be as long as the first, which alone sets
// the number of columns.
Drawn draw(const std::vector<std::string>& picture) {
    Drawn d{(int)picture.size(), (int)picture[0].size(), {}};
    // Cells outside the grid count as blocks, so a run ends at an edge with no special case. The
    // bounds come first because the index is not checked.
    auto at = [&](int r, int c) { return r >= 0 && c >= 0 && r < d.rows && c < d.cols && picture[(size_t)r][(size_t)c] != '.'; };
    // Going cell by cell, across before down, fixes the word numbers that the cases below rely on:
    // kPets gives CAT (0) and CAR (1) from cell 0, then TOES (2) from cell 2.
    for (int cell = 0; cell < d.rows * d.cols; ++cell)
        for (bool down : {false, true}) {
            const int r = cell / d.cols, c = cell % d.cols, dr = down, dc = !down;
            // A word starts at a letter with no letter before it and one after it in the same
            // direction. In kPets the A of CAT starts nothing: C stands before it across, and a
            // block lies below it.
            if (!at(r, c) || at(r - dr, c - dc) || !at(r + dr, c + dc)) continue;
            std::string word;
            for (int k = 0; at(r + dr * k, c + dc * k); ++k) word += picture[(size_t)(r + dr * k)][(size_t)(c + dc * k)];
            // The cell is stored in one byte, enough for the largest picture here, 14 by 15 with
            // last cell 209.
            d.words.push_back({(std::uint8_t)cell, down, "Clue of " + word, word});
        }
    return d;
}

// As a Fitword: words sorted by length, cells 1-based.
qtools::FitwordRecord fitwordOf(const std::vector<std::string>& picture, std::uint8_t spare = 0) {
    // spare adds empty columns at the right, so a grid can break the width limit with its words
    // unchanged: 13 more make kPets 16 wide, still only 64 cells.
    const Drawn d = draw(picture);
    qtools::FitwordRecord r;
    r.rows = (std::uint8_t)d.rows;
    r.cols = (std::uint8_t)(d.cols + spare);
    r.title = "Pets";
    for (const qtools::CrosswordWord& w : d.words) {
        // The cell number depends on the width, so it is worked out again for the widened grid:
        // cell 4 of a 3-column picture is row 1, column 1, which becomes 17 in 16 columns. Without
        // spare columns it stays the same.
        const int cell = w.startCell / d.cols * r.cols + w.startCell % d.cols;
        r.words.push_back({(std::uint8_t)(cell + 1), w.down, (std::uint8_t)w.word.size(), w.word, "", w.word});
    }
    // The checker wants words in order of length. A stable sort keeps words of equal length as
    // drawn, so in kPets CAT, CAR and TOES remain words 0, 1 and 2. The letters are single bytes
    // here, so size() counts letters.
    std::stable_sort(r.words.begin(), r.words.end(), [](const auto& a, const auto& b) { return a.word.size() < b.word.size(); });
    return r;
}

// As a Crossword, with its cell table.
qtools::CrosswordRecord crosswordOf(const std::vector<std::string>& picture) {
    const Drawn d = draw(picture);
    qtools::CrosswordRecord r;
    r.rows = (std::uint8_t)d.rows;
    r.cols = (std::uint8_t)d.cols;
    // The words keep the order they were drawn in, by first cell with across first. The cell table
    // names words by their index, so reordering them later means changing the table too.
    r.words = d.words;
    r.cells.assign((size_t)(d.rows * d.cols), qtools::CrosswordCell{});
    for (size_t k = 0; k < r.words.size(); ++k)
        for (size_t i = 0; i < r.words[k].word.size(); ++i) {
            // A down word moves on by a whole row, an across word by one cell: TOES, from cell 2
            // in 3 columns, covers 2, 5, 8 and 11. Where words cross, both halves of the entry are
            // filled: cell 2 is letter 2 of CAT and letter 0 of TOES.
            qtools::CrosswordCell& c = r.cells[r.words[k].startCell + i * (r.words[k].down ? (size_t)d.cols : 1)];
            (r.words[k].down ? c.wordIndexD : c.wordIndexA) = (std::uint8_t)k;
            (r.words[k].down ? c.wordLetterD : c.wordLetterA) = (std::uint8_t)i;
        }
    return r;
}

// A sound grid for both word puzzles: CAT across, CAR and TOES down.
const std::vector<std::string> kPets = {"CAT", "A.O", "R.E", "..S"};

// Serves both word puzzles. The cells are 1-based and follow the letters of the word: in kPets,
// RATS is 7, 2, 3, 12. The record is taken by value, so the caller's grid is left as it was.
template <class Record>
Record withSpellout(Record r, const std::string& word, std::vector<std::uint8_t> cells) {
    r.spellout = qtools::SpelloutRecord{word, std::move(cells)};
    return r;
}

// The counterpart of the tests of broken rules: each kind of puzzle, and both Sudoku sizes, must
// pass without a single complaint.
TEST_F(PuzzleCheckTest, SoundTinyBanksPass) {
    using namespace puzzlefixtures;
    // A Sudoku may be for any language (-1) or for the bank's own. The blocked words are Latin-1,
    // and the literal is split after \xDF because a hex escape would otherwise take the E as one
    // more digit.
    qcheck::Report report = check(qtools::writePuzzleBank({{1500, -1, 1, sudoku(9, {0, 10, 80})}, {1501, 0, 0, sudoku(6, {0, 7, 35})},
                                                          {500, 0, 2, wordsearch()}, {0, 0, 1, withSpellout(crosswordOf(kPets), "RATS", {7, 2, 3, 12})},
                                                          {1000, 0, 1, withSpellout(fitwordOf(kPets), "CART", {1, 2, 7, 3})}}),
                                  {0, 0, 0, {"DOGS", "STRA\xDF" "E"}, {}, {}});
    // The count shows that all five puzzles were read, so the empty text below cannot come from a
    // bank that was never looked into.
    EXPECT_EQ(report.puzzles, 5);
    EXPECT_EQ(all(report), "");
}

// Each case breaks one rule and expects exactly one line, so a rule that also fires on a
// neighbouring fault, or stays silent, fails the test.
TEST_F(PuzzleCheckTest, EachBrokenRuleIsNamedWithItsPuzzle) {
    using namespace puzzlefixtures;
    // Only the grid, words and trail are replaced; the fixture's size stays, 3 rows of 4. A word
    // gives the first and last index of its part of the trail, and the trail holds 0-based cells:
    // CAT with 3 to 5 takes trail entries 5, 6, 7, the second row's last three letters.
    auto withWords = [](const std::string& grid, std::vector<qtools::WordsearchWord> words, std::vector<std::uint8_t> trail) {
        qtools::WordsearchRecord r = wordsearch();
        r.grid = grid;
        r.words = std::move(words);
        r.trail = std::move(trail);
        return r;
    };
    struct Case {
        const char* what;
        BankPuzzle puzzle;
        std::string expected;  // the whole line
    };
    // Each puzzle stays sound in all other ways. The bent trail 5, 6, 11 still spells CAT, but its
    // step changes from 1 to 5. The repeated digit comes from swapping cells 0 and 9, which share
    // a column and a box, so only rows suffer; the givens are copied afterwards, or the clash with
    // the solution would be reported instead.
    const Case cases[] = {
        {"two solutions", {1500, -1, 1, twoSolutions()}, "puzzle 1500 (Sudoku, difficulty 1): more than one solution"},
        {"a word readable twice", {500, 0, 1, withWords("DOGQZCATTACX", {{0, 2, "DOG"}, {3, 5, "CAT"}}, {0, 1, 2, 5, 6, 7})},
         "puzzle 500 (Wordsearch, difficulty 1): the word CAT can also be read from (3,3) to (3,1)"},
        {"a shared end pair", {501, 0, 1, withWords("DOGQZCATQZJX", {{0, 2, "DOG"}, {3, 5, "GOD"}}, {0, 1, 2, 2, 1, 0})},
         "puzzle 501 (Wordsearch, difficulty 1): the words DOG and GOD end in the same two cells"},
        {"a trail longer than its word", {502, 0, 1, withWords("DOGQZCATQZJX", {{0, 2, "DOG"}, {3, 6, "CAT"}}, {0, 1, 2, 5, 6, 7, 8})},
         "puzzle 502 (Wordsearch, difficulty 1): the game cannot load it: word 1 has 4 trail cells for 3 letters"},
        {"a bent trail", {503, 0, 1, withWords("DOGQZCAXQZJT", {{0, 2, "DOG"}, {3, 5, "CAT"}}, {0, 1, 2, 5, 6, 11})},
         "puzzle 503 (Wordsearch, difficulty 1): the trail of CAT is not a straight line"},
        {"a trail that spells another word", {504, 0, 1, withWords("DOGQZCATQZJX", {{0, 2, "DOG"}, {3, 5, "COT"}}, {0, 1, 2, 5, 6, 7})},
         "puzzle 504 (Wordsearch, difficulty 1): the trail of COT spells CAT"},
        {"a letter outside the language", {505, 0, 1, withWords("DOGQZCAT\xC4ZJX", {{0, 2, "DOG"}, {3, 5, "CAT"}}, {0, 1, 2, 5, 6, 7})},
         "puzzle 505 (Wordsearch, difficulty 1): the grid holds a character that is not a letter of the language at (3,1)"},
        {"a word of two letters", {506, 0, 1, withWords("DOGQZCATQZJX", {{0, 2, "DOG"}, {3, 4, "CA"}}, {0, 1, 2, 5, 6})},
         "puzzle 506 (Wordsearch, difficulty 1): the word CA has fewer than 3 letters"},
        {"too few words for difficulty 0", {507, 0, 0, wordsearch()}, "puzzle 507 (Wordsearch, difficulty 0): 2 words at difficulty 0, fewer than 4"},
        {"a 6x6 Sudoku at difficulty 2", {1501, -1, 2, sudoku(6, {1})}, "puzzle 1501 (Sudoku, difficulty 2): a 6x6 grid at difficulty 2 (6x6 only at 0 and 1)"},
        {"a given against the solution", {1502, -1, 1, [] { auto r = sudoku(9, {}); r.givens[4] = r.solution[5]; return r; }()},
         "puzzle 1502 (Sudoku, difficulty 1): the game cannot load it: given 6 in cell 4 where the solution has 5"},
        {"a solution that repeats a digit", {1503, -1, 1, [] { auto r = sudoku(9, {}); std::swap(r.solution[0], r.solution[9]); r.givens = r.solution; return r; }()},
         "puzzle 1503 (Sudoku, difficulty 1): the solution repeats a digit in row 1"},
        {"a puzzle of another language", {508, 3, 1, wordsearch()}, "puzzle 508 (Wordsearch, difficulty 1): it is for language 3, not the bank's 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A sound Sudoku goes first, so the message must name the right puzzle and the good one
        // must draw no complaint.
        qcheck::Report report = check(qtools::writePuzzleBank({{1600, -1, 1, sudoku(9, {3})}, c.puzzle}));
        EXPECT_EQ(all(report), report.file + ": " + c.expected + "\n");
    }
    // The filler's last row, QZJX, read backwards.
    qcheck::Report blocked = check(qtools::writePuzzleBank({{509, 0, 1, wordsearch()}}), {0, 0, 0, {"XJZQ"}, {}, {}});
    // Places are (row, column) from 1 and given in reading order, so a word read backwards starts
    // at the higher column.
    EXPECT_EQ(all(blocked), blocked.file + ": puzzle 509 (Wordsearch, difficulty 1): the grid shows the blocked word XJZQ from (3,4) to (3,1)\n");
}

// The same idea for Fitword and Crossword, with one puzzle to a bank. Problems are compared in
// order, so a case that breaks two rules also fixes which is reported first.
TEST_F(PuzzleCheckTest, EachBrokenRuleOfTheWordPuzzlesIsNamed) {
    using qtools::CrosswordRecord;
    using qtools::FitwordRecord;
    // Starts from a sound record, kPets unless another picture is given, and applies one edit.
    // This makes faults that no picture can show, such as a word listed in the wrong place.
    auto fitword = [](std::function<void(FitwordRecord&)> change, const std::vector<std::string>& picture = kPets) {
        FitwordRecord r = fitwordOf(picture);
        change(r);
        return r;
    };
    auto crossword = [](std::function<void(CrosswordRecord&)> change, const std::vector<std::string>& picture = kPets) {
        CrosswordRecord r = crosswordOf(picture);
        change(r);
        return r;
    };
    struct Case {
        const char* what;
        BankPuzzle puzzle;
        std::string expected;  // the lines after "puzzle N (Kind, difficulty D): ", split at "|"
        std::vector<std::string> blocklist = {};
    };
    // The edits count on CAT, CAR and TOES being words 0, 1 and 2. Some faults need a chosen
    // shape. Adding AT at cell 4 puts a T under the A of CAT, which makes a run down that no word
    // covers. TEA and TOY both hang from a T of TOTAL and have three letters, so they can be
    // exchanged. BC crosses AB and CD, both as long as itself, so a drop has no shorter across run
    // to tell it apart.
    const Case cases[] = {
        // Both kinds.
        {"a word of one letter", {1000, 0, 1, fitword([](FitwordRecord& r) { r.words.insert(r.words.begin(), {4, false, 1, "A", "", "A"}); })},
         "the word A has fewer than 2 letters"},
        {"a word twice", {1000, 0, 1, fitwordOf({"CAT", "A..", "T.."})}, "the word CAT is listed twice"},
        {"two words in one run", {1000, 0, 1, fitword([](FitwordRecord& r) { r.words.insert(r.words.begin() + 1, r.words[1]); })},
         "the game cannot load it: words 1 and 2 both lie down on cell 0"},
        {"a letter the keyboard lacks", {1000, 0, 1, fitwordOf({"C\xC4T", "A.O", "R.E", "..S"})}, "the word C\xC3\x84T has a character that is not a letter of the language's keyboard"},
        {"an answer the keyboard cannot type", {0, 0, 1, crosswordOf({"C\xC4T", "A.O", "R.E", "..S"})},
         "the game cannot load it: word 0 has character 196, which no key of the language 0 keyboard types"},
        {"crossing letters that differ", {1000, 0, 1, fitword([](FitwordRecord& r) { r.words[1].word = r.words[1].rendered = "DAR"; })},
         "the game cannot load it: words 0 and 1 cross at cell 0 with different letters"},
        {"crossing answers that differ", {0, 0, 1, crossword([](CrosswordRecord& r) { r.words[1].word = "DAR"; })},
         "the game cannot load it: words 0 and 1 cross at cell 0 with different letters"},
        {"a run that is no word", {1000, 0, 1, fitword([](FitwordRecord& r) { r.words.insert(r.words.begin(), {4, false, 2, "AT", "", "AT"}); }, {"CAT", "A..", "R.."})},
         "the run of 2 letters down from (1,2) is not one word"},
        {"letters in two shapes", {0, 0, 1, crosswordOf({"CAT.DOG", "A...O..", "R...E.."})}, "the letters are not all connected"},
        {"a word alone", {0, 0, 1, crosswordOf({"CAT"})}, "the word CAT crosses no other word"},
        {"a blocked word along a word", {1000, 0, 1, fitwordOf(kPets)}, "the grid shows the blocked word TOES from (1,3) to (4,3)", {"TOES"}},
        {"a spell-out of three letters", {0, 0, 1, withSpellout(crosswordOf(kPets), "CAT", {1, 2, 3})}, "the spell-out CAT has 3 letters, not 4 to 10"},
        {"a spell-out short of cells", {1000, 0, 1, withSpellout(fitwordOf(kPets), "CART", {1, 2, 7})}, "the spell-out CART has 3 cells for 4 letters"},
        {"a spell-out using a cell twice", {1000, 0, 1, withSpellout(fitwordOf(kPets), "TACT", {3, 2, 1, 3})}, "the spell-out TACT uses the cell (1,3) twice"},
        {"a spell-out its cells do not spell", {0, 0, 1, withSpellout(crosswordOf(kPets), "CARS", {1, 2, 7, 5})}, "the spell-out CARS is not spelled by its cells: (2,2) holds no letter"},
        // Fitword.
        {"a Fitword too wide", {1000, 0, 1, fitwordOf(kPets, 13)}, "a 16x4 grid, more than 15 columns, 18 rows or 255 cells"},
        {"a Fitword without words", {1000, 0, 1, fitword([](FitwordRecord& r) { r.words.clear(); })}, "0 words, not 1 to 24"},
        {"words out of order", {1000, 0, 1, fitword([](FitwordRecord& r) { std::swap(r.words[0], r.words[2]); })}, "the words are not sorted by length"},
        {"a title of one letter", {1000, 0, 1, fitword([](FitwordRecord& r) { r.title = "P"; })}, "the title is shorter than 2 bytes"},
        {"a title no font draws", {1000, 0, 1, fitword([](FitwordRecord& r) { r.title = "Pets\x01"; })}, "the title has a character that no font draws"},
        {"two words that can change places", {1000, 0, 1, fitwordOf({"TOTAL", "E.O..", "A.Y.."})}, "more than one solution"},
        {"a down word that always drops across", {1000, 0, 1, fitwordOf({"AB.", ".CD"}, 0)}, "the down word BC cannot be dropped: every across run through it is as long"},
        {"a Fitword too small for the deal", {1000, 0, 0, fitwordOf(kPets)}, "3 words with a letter of their own at difficulty 0, fewer than 5"},
        // Crossword.
        {"a Crossword too wide", {0, 0, 1, crosswordOf({"CAT...........", "A.O...........", "R.E...........", "..S..........."})}, "a 14x4 grid, larger than 13x13"},
        {"a Crossword whose state does not fit", {0, 0, 1, crosswordOf([] {
             std::vector<std::string> rows(15, std::string(14, '.'));
             // kPets is laid in the top left corner of a 14 by 15 grid of blocks, so the words
             // stay sound and only the size is at fault. That breaks two rules, hence the two
             // expected lines.
             for (size_t r = 0; r < kPets.size(); ++r) rows[r].replace(0, 3, kPets[r]);
             return rows;
         }())},
         "a 14x15 grid, larger than 13x13|its saved state needs 219 bytes, more than 210"},
        {"no across word", {0, 0, 1, crosswordOf({"C", "A", "T"})}, "no across word|the word CAT crosses no other word"},
        {"an empty clue", {0, 0, 1, crossword([](CrosswordRecord& r) { r.words[1].clue.clear(); })}, "the clue of CAR is empty"},
        {"a clue no font draws", {0, 0, 1, crossword([](CrosswordRecord& r) { r.words[2].clue += '\x7F'; })}, "the clue of TOES has a character that no font draws"},
        {"a Crossword of any language", {0, -1, 1, crosswordOf(kPets)}, "language -1, not one whose keyboard types its answers"},
        {"a down word before the across word of its cell", {0, 0, 1, crossword([](CrosswordRecord& r) {
             // CAT and CAR both start at cell 0, so swapping them puts the down word first. The
             // cell table has to follow, 0 to 1 for across and 1 to 0 for down, so that it still
             // names the right words and only their order is wrong; TOES keeps index 2.
             std::swap(r.words[0], r.words[1]);
             for (qtools::CrosswordCell& c : r.cells) {
                 if (c.wordIndexA == 0) c.wordIndexA = 1;
                 if (c.wordIndexD == 1) c.wordIndexD = 0;
             }
         })},
         "the word CAT comes before the word CAR in the order of first cells"},
        {"a cell table that misses a word", {0, 0, 1, crossword([](CrosswordRecord& r) { r.cells[1] = {}; })},
         "the game cannot load it: the cell table does not name the words that run over cell 1"},
        {"a Crossword too small for the deal", {0, 0, 0, crosswordOf({"CAT", "A..", "R.."})}, "2 words with a letter of their own at difficulty 0, fewer than 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qcheck::Report report = check(qtools::writePuzzleBank({c.puzzle}), {0, 0, 0, c.blocklist, {}, {}});
        // The table holds only these two kinds, so whatever is not a Fitword is a Crossword.
        const char* kind = std::holds_alternative<FitwordRecord>(c.puzzle.record) ? "Fitword" : "Crossword";
        std::string expected, prefix = report.file + ": puzzle " + std::to_string(c.puzzle.id) + " (" + kind + ", difficulty " +
                                       std::to_string(c.puzzle.difficulty) + "): ";
        // Puts the puzzle's prefix before each part between bars. For "a|b" the parts start at 0
        // and 2; the last part sets bar to the text's length, so the next start lies one past it
        // and the loop ends.
        for (size_t at = 0, bar; at <= c.expected.size(); at = bar + 1) {
            bar = c.expected.find('|', at);
            if (bar == std::string::npos) bar = c.expected.size();
            expected += prefix + c.expected.substr(at, bar - at) + "\n";
        }
        EXPECT_EQ(all(report), expected);
    }
}

// GRAPE, STAR and KAKI across a Wordsearch, over a row of filler.
qtools::WordsearchRecord fruitAndStars() {
    qtools::WordsearchRecord r;
    r.rows = 4;
    r.cols = 5;
    r.title = "Fruit";
    r.grid = "GRAPE" "STARQ" "KAKIZ" "JXWVY";
    // The numbers are places in the trail, not cells of the grid. KAKI takes trail entries 5 to 8,
    // which are cells 10 to 13, although it stands below STAR, whose entries 9 to 12 are cells 5
    // to 8.
    r.words = {{0, 4, "GRAPE"}, {5, 8, "KAKI"}, {9, 12, "STAR"}};
    r.trail = {0, 1, 2, 3, 4, 10, 11, 12, 13, 5, 6, 7, 8};
    return r;
}

// A German grid: GRAPE with a D of the filler after it, and ANÜS in the filler below.
qtools::WordsearchRecord grapeAndFiller() {
    qtools::WordsearchRecord r;
    r.rows = 2;
    r.cols = 6;
    r.title = "Obst";
    // The first row reads on from GRAPE into the D, giving RAPED at columns 2 to 6. The escape
    // \xDC needs no split literal, since the S after it is not a hex digit.
    r.grid = "GRAPED" "AN\xDCSXY";
    r.words = {{0, 4, "GRAPE"}};
    r.trail = {0, 1, 2, 3, 4};
    return r;
}

// Pins down which readings count. One that lies inside a longer word and runs the word's own way
// is let through, as RAPE in GRAPE. A whole word, a word read backwards, or a reading that leaves
// the word for other letters is reported.
TEST_F(PuzzleCheckTest, BlockedWordsAreLookedForAsThePlayerReadsTheGrid) {
    const BankPuzzle fruit = {500, 0, 1, fruitAndStars()}, pets = {0, 0, 1, crosswordOf(kPets)};
    // This puzzle is for language 3, so its cases must also give the bank language 3, or the
    // language rule would add a line of its own.
    const BankPuzzle grape = {501, 3, 1, grapeAndFiller()};
    struct Case {
        const char* what;
        // A reference, so the puzzles above must outlive the table; they are locals of the same
        // test.
        const BankPuzzle& puzzle;
        std::vector<std::string> shared;
        std::map<int, std::vector<std::string>> own;  // by game language
        std::string expected;  // the line after "puzzle N (Kind, difficulty 1): ", or "" for none
        int language = 0;      // the bank's
    };
    // RAPE and RAPED are blocked together to show that only the longer one is reported, as it ends
    // outside GRAPE. A list under key 1 has no effect on a bank of language 0. ANUS matches the
    // grid's accented spelling, and the message shows the grid's letters, in UTF-8.
    const Case cases[] = {
        // A Wordsearch is read along every line of the grid, both ways.
        {"inside a longer word, read as it reads", fruit, {"RAPE"}, {}, ""},
        {"inside a word, letters that read alike both ways", fruit, {"KAK"}, {}, ""},
        {"read back along a word", fruit, {"RATS"}, {}, "the grid shows the blocked word RATS from (2,4) to (2,1)"},
        {"a whole word", fruit, {"STAR"}, {}, "the grid shows the blocked word STAR from (2,1) to (2,4)"},
        {"three letters across two words and the filler", fruit, {"TAX"}, {}, "the grid shows the blocked word TAX from (2,2) to (4,2)"},
        {"the bank language's own list", fruit, {}, {{0, {"RATS"}}}, "the grid shows the blocked word RATS from (2,4) to (2,1)"},
        {"another language's list", fruit, {}, {{1, {"RATS"}}}, ""},
        {"inside a word, then on into the filler", grape, {"RAPE", "RAPED"}, {}, "the grid shows the blocked word RAPED from (1,2) to (1,6)", 3},
        {"with its accents dropped", grape, {"ANUS"}, {}, "the grid shows the blocked word AN\xC3\x9CS from (2,1) to (2,4)", 3},
        // A Crossword's runs are read across and down only: CAT, CAR and TOES (a whole answer
        // blocked is in the table above).
        {"inside an answer", pets, {"OES"}, {}, ""},
        {"an answer read backwards", pets, {"SEOT"}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qcheck::Report report = check(qtools::writePuzzleBank({c.puzzle}), {c.language, 0, 0, c.shared, c.own, {}});
        const std::string kind = std::holds_alternative<qtools::WordsearchRecord>(c.puzzle.record) ? "Wordsearch" : "Crossword";
        EXPECT_EQ(all(report), c.expected.empty() ? "" : report.file + ": puzzle " + std::to_string(c.puzzle.id) + " (" + kind +
                                                             ", difficulty 1): " + c.expected + "\n");
    }
}

// Rules about the bank as a whole: its ids, the number of puzzles of each kind and difficulty, the
// share of spell-outs, and the language taken from its name.
TEST_F(PuzzleCheckTest, BankWideRulesAreNamed) {
    using namespace puzzlefixtures;
    // Ids run up to 2015. The refusal is of the whole bank, so its one line names no kind or
    // difficulty, even though the first puzzle is sound.
    qcheck::Report refused = check(qtools::writePuzzleBank({{1, -1, 1, sudoku(9, {})}, {2016, -1, 1, sudoku(9, {})}}));
    EXPECT_EQ(all(refused), refused.file + ": the game refuses the bank: puzzle id 2016 is not below 2016\n");

    // Ids are shared by all kinds: a Sudoku and a Wordsearch cannot both be 7. The second to use
    // the id is the one named.
    qcheck::Report twice = check(qtools::writePuzzleBank({{7, -1, 1, sudoku(9, {})}, {7, 0, 1, wordsearch()}}));
    EXPECT_EQ(all(twice), twice.file + ": puzzle 7 (Wordsearch, difficulty 1): its id is used twice\n");

    // Only difficulty 1 is filled, and not for Wordsearch, so many lines come back; the test looks
    // for single lines instead of comparing the whole text.
    qcheck::Report counted = check(qtools::writePuzzleBank({{1, -1, 1, sudoku(9, {})}, {2, 0, 1, crosswordOf(kPets)},
                                                           {3, 0, 1, withSpellout(crosswordOf(kPets), "RATS", {7, 2, 3, 12})},
                                                           {4, 0, 1, fitwordOf(kPets)}, {5, 0, 1, fitwordOf(kPets)}}),
                                   {0, 1, 1, {}, {}, {}});
    EXPECT_NE(all(counted).find(": 0 Sudoku puzzles at difficulty 0, fewer than 1\n"), std::string::npos) << all(counted);
    EXPECT_NE(all(counted).find(": 0 Wordsearch puzzles at difficulty 3, fewer than 1\n"), std::string::npos);
    EXPECT_NE(all(counted).find(": 0 Crossword puzzles at difficulty 2, fewer than 1\n"), std::string::npos);
    EXPECT_NE(all(counted).find(": 0 Fitword puzzles at difficulty 0, fewer than 1\n"), std::string::npos);
    EXPECT_EQ(all(counted).find("Sudoku puzzles at difficulty 1"), std::string::npos);
    EXPECT_EQ(all(counted).find("Crossword puzzles at difficulty 1"), std::string::npos);
    EXPECT_NE(all(counted).find(": 1 of 4 Crossword and Fitword puzzles carry a spell-out word, fewer than a third\n"), std::string::npos);
    // The four numbers of each kind are its puzzles at difficulties 0 to 3. Spell-outs are counted
    // against the Crosswords and Fitwords alone, so it is 1 of 4 though the bank has five puzzles.
    EXPECT_EQ(qcheck::coverage(counted),
              counted.file + ": Crossword 0/2/0/0, Wordsearch 0/0/0/0, Fitword 0/2/0/0, Sudoku 0/1/0/0; spell-outs 1 of 4");
    // The edge of the rule: without the second Crossword, one of three carries a spell-out,
    // exactly a third, and no complaint may mention it.
    qcheck::Report third = check(qtools::writePuzzleBank({{3, 0, 1, withSpellout(crosswordOf(kPets), "RATS", {7, 2, 3, 12})},
                                                         {4, 0, 1, fitwordOf(kPets)}, {5, 0, 1, fitwordOf(kPets)}}),
                                 {0, 1, 0, {}, {}, {}});
    EXPECT_EQ(all(third).find("spell-out"), std::string::npos) << "one in three is enough";

    // With language -1 the name must tell it. "bank.lql" does not, so the checker asks for one;
    // "puz_es.lql" gives 4, which the Wordsearch's own language has to match.
    qcheck::Report unnamed = check(qtools::writePuzzleBank({{1, -1, 1, sudoku(9, {})}}), {-1, 0, 0, {}, {}, {}}, "bank.lql");
    EXPECT_NE(all(unnamed).find("give the language"), std::string::npos);
    qcheck::Report named = check(qtools::writePuzzleBank({{1, 4, 1, wordsearch()}}), {-1, 0, 0, {}, {}, {}}, "puz_es.lql");
    EXPECT_EQ(all(named), "");
}

// Runs the generator and the checker against each other on the real word lists, with minimum
// counts and blocklists switched on.
TEST_F(PuzzleCheckTest, TheGeneratedBanksPass) {
    std::vector<qtools::GeneratedBank> banks = qtools::generatePuzzleBanks(QUORLIN_DISC_SOURCES "/words", {});
    ASSERT_EQ(banks.size(), 8u);
    // The language comes from each bank's file name. Each kind needs 20 puzzles at difficulties 0,
    // 1 and 2, and 10 at difficulty 3.
    qcheck::Options options = {-1, 20, 10, {}, {}, {}};
    for (int language = 0; language < 8; ++language) {
        std::vector<qtools::WordListProblem> problems;
        // One set of options serves all eight banks, so each language's lists are loaded under its
        // own number before any bank is checked. The call also fills the language's foreign
        // readings through the pointer.
        options.languageBlocklists[language] =
            qtools::readBlocklists(QUORLIN_DISC_SOURCES "/words", language, problems, &options.languageForeignReadings[language]);
        // front() is evaluated only when the assertion fails, that is, when the list has an entry.
        ASSERT_TRUE(problems.empty()) << qtools::describeProblem(problems.front());
    }
    for (const qtools::GeneratedBank& bank : banks) {
        // The bank is saved under the generator's own name, since the language is read from it.
        qcheck::Report report = check(bank.bytes, options, bank.fileName);
        EXPECT_EQ(all(report), "") << bank.fileName;
        // Four kinds of 3 * 20 + 10 = 70 puzzles make at least 280 in each bank.
        EXPECT_GE(report.puzzles, 4 * (3 * 20 + 10));
    }
}

} // namespace
