// The puzzle bank checker: tiny banks that break one rule each are refused with that rule named,
// and the banks puzzlegen makes from the sample disc's word lists pass.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../game/puzzlebank_fixtures.h"
#include "puzzle_check.h"
#include "qtools/puzzle_bank.h"
#include "qtools/puzzle_generator.h"
#include "qtools/sudoku_generator.h"
#include "temp_dir.h"

namespace {

using qtools::BankPuzzle;
using qtools::Bytes;

class PuzzleCheckTest : public ::testing::Test {
protected:
    qcheck::Report check(const Bytes& bank, qcheck::Options options = {0, 0, 0}, const std::string& name = "puz_uken.lql") {
        std::string path = m_dir / name;
        std::ofstream(path, std::ios::binary).write((const char*)bank.data(), (std::streamsize)bank.size());
        return qcheck::checkBank(path, options);
    }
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
    for (std::uint64_t seed = 1;; ++seed) {
        qtools::SudokuRecord r = qtools::generateSudoku(9, qtools::SudokuGrade::BlockSingles, qtools::SudokuGrade::Singles, seed);
        const auto& s = r.solution;
        for (int r1 = 0; r1 < 9; ++r1)
            for (int r2 = r1 + 1; r2 < r1 / 3 * 3 + 3; ++r2)
                for (int c1 = 0; c1 < 9; ++c1)
                    for (int c2 = c1 / 3 * 3 + 3; c2 < 9; ++c2) {
                        int a = r1 * 9 + c1, b = r1 * 9 + c2, c = r2 * 9 + c1, d = r2 * 9 + c2;
                        if (s[a] != s[d] || s[b] != s[c]) continue;
                        r.givens = s;
                        r.givens[a] = r.givens[b] = r.givens[c] = r.givens[d] = 0;
                        return r;
                    }
    }
}

TEST_F(PuzzleCheckTest, SoundTinyBanksPass) {
    using namespace puzzlefixtures;
    qcheck::Report report = check(qtools::writePuzzleBank({{1500, -1, 1, sudoku(9, {0, 10, 80})}, {1501, 0, 0, sudoku(6, {0, 7, 35})},
                                                          {500, 0, 2, wordsearch()}, {0, -1, 1, crossword(true)},
                                                          {1000, 0, 1, fitword(true)}}));
    EXPECT_EQ(report.puzzles, 5);
    EXPECT_EQ(all(report), "");
}

TEST_F(PuzzleCheckTest, EachBrokenRuleIsNamedWithItsPuzzle) {
    using namespace puzzlefixtures;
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
        qcheck::Report report = check(qtools::writePuzzleBank({{1600, -1, 1, sudoku(9, {3})}, c.puzzle}));
        EXPECT_EQ(all(report), report.file + ": " + c.expected + "\n");
    }
}

TEST_F(PuzzleCheckTest, BankWideRulesAreNamed) {
    using namespace puzzlefixtures;
    qcheck::Report refused = check(qtools::writePuzzleBank({{1, -1, 1, sudoku(9, {})}, {2016, -1, 1, sudoku(9, {})}}));
    EXPECT_EQ(all(refused), refused.file + ": the game refuses the bank: puzzle id 2016 is not below 2016\n");

    qcheck::Report twice = check(qtools::writePuzzleBank({{7, -1, 1, sudoku(9, {})}, {7, 0, 1, wordsearch()}}));
    EXPECT_EQ(all(twice), twice.file + ": puzzle 7 (Wordsearch, difficulty 1): its id is used twice\n");

    qcheck::Report counted = check(qtools::writePuzzleBank({{1, -1, 1, sudoku(9, {})}}), {0, 1, 1});
    EXPECT_NE(all(counted).find(": 0 Sudoku puzzles at difficulty 0, fewer than 1\n"), std::string::npos) << all(counted);
    EXPECT_NE(all(counted).find(": 0 Wordsearch puzzles at difficulty 3, fewer than 1\n"), std::string::npos);
    EXPECT_EQ(all(counted).find("Sudoku puzzles at difficulty 1"), std::string::npos);

    qcheck::Report unnamed = check(qtools::writePuzzleBank({{1, -1, 1, sudoku(9, {})}}), {-1, 0, 0}, "bank.lql");
    EXPECT_NE(all(unnamed).find("give the language"), std::string::npos);
    qcheck::Report named = check(qtools::writePuzzleBank({{1, 4, 1, wordsearch()}}), {-1, 0, 0}, "puz_es.lql");
    EXPECT_EQ(all(named), "");
}

TEST_F(PuzzleCheckTest, TheGeneratedBanksPass) {
    std::vector<qtools::GeneratedBank> banks = qtools::generatePuzzleBanks(QUORLIN_DISC_SOURCES "/words", {});
    ASSERT_EQ(banks.size(), 8u);
    for (const qtools::GeneratedBank& bank : banks) {
        qcheck::Report report = check(bank.bytes, {-1, 20, 10}, bank.fileName);
        EXPECT_EQ(all(report), "") << bank.fileName;
        EXPECT_GE(report.puzzles, 8 * 20 + 2 * 10);
    }
}

} // namespace
