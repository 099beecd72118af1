// The puzzle generators and puzzlegen: the word lists, Sudoku grids graded by what they need,
// Wordsearch grids of each difficulty's shape, the banks' ids and languages, and the program's
// output, the same for the same seed. Whether the banks keep every rule is puzzlecheck's test.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "qtools/puzzle_bank.h"
#include "qtools/puzzle_generator.h"
#include "qtools/sudoku_generator.h"
#include "qtools/word_lists.h"
#include "qtools/wordsearch_generator.h"
#include "temp_dir.h"

namespace {

using qtools::SudokuGrade;
const std::string kWords = QUORLIN_DISC_SOURCES "/words";

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs a command; answers its exit code, with what it printed in out.
int run(const std::string& command, std::string& out, const TempDir& dir) {
    std::string log = dir / "run.log";
    int status = std::system((command + " >" + log + " 2>&1").c_str());
    out = read(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PuzzleWordLists, EveryLanguageHasTheSameThemesAndNoProblems) {
    std::vector<std::string> names;
    for (int language = 0; language < 8; ++language) {
        SCOPED_TRACE(qtools::kGameLanguages[language].code);
        qtools::WordLists lists = qtools::readWordLists(kWords, language);
        for (const qtools::WordListProblem& p : lists.problems) ADD_FAILURE() << qtools::describeProblem(p);
        std::vector<std::string> these;
        for (const qtools::WordTheme& t : lists.themes) {
            these.push_back(t.name);
            EXPECT_GE(t.words.size(), 25u) << t.name;
        }
        if (names.empty()) names = these;
        EXPECT_EQ(these, names);
    }
    EXPECT_GE(names.size(), 10u);
    qtools::WordLists german = qtools::readWordLists(kWords, 3);
    EXPECT_EQ(german.themes[0].name, "animals");
    EXPECT_NE(std::find(german.themes[0].words.begin(), german.themes[0].words.end(), "L\xD6WE"), german.themes[0].words.end())
        << "UTF-8 letters become ISO-8859-1";
}

TEST(PuzzleWordLists, ListsOutsideTheRulesAreRefusedWithTheirLines) {
    struct Case {
        const char* what;
        int language;
        std::string text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"no title", 0, "CAT\n", 1, "the first line must be `title TEXT`"},
        {"empty file", 0, "# nothing\n", 0, "no title"},
        {"lower case", 0, "title T\nCat\n", 2, "not an upper-case letter"},
        {"an accent French drops", 1, "title T\n\xC3\x89L\xC3\x89PHANT\n", 2, "not an upper-case letter"},
        {"N with tilde outside Spanish", 3, "title T\nPI\xC3\x91" "A\n", 2, "not an upper-case letter"},
        {"two words", 0, "title T\nICE CREAM\n", 2, "not an upper-case letter"},
        {"two letters", 0, "title T\nOX\n", 2, "must have 3 to 15 letters"},
        {"sixteen letters", 0, "title T\nABCDEFGHIJKLMNOP\n", 2, "must have 3 to 15 letters"},
        {"twice", 0, "title T\nCAT\n\nCAT\n", 4, "listed twice"},
        {"no ISO-8859-1 form", 0, "title T\nCAT\xE2\x80\x99S\n", 2, "no ISO-8859-1 form"},
        {"title too long", 0, "title " + std::string(128, 'x') + "\n", 1, "1 to 127 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<qtools::WordListProblem> problems;
        qtools::readWordTheme(c.text, "x/theme.txt", c.language, problems);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].line, c.line);
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    }
    std::vector<qtools::WordListProblem> none;
    qtools::WordTheme spanish = qtools::readWordTheme("title Mar\xC3\xADtimo\nPI\xC3\x91" "A\n", "x/sea.txt", 4, none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(spanish.name, "sea");
    EXPECT_EQ(spanish.title, "Mar\xEDtimo");
    EXPECT_EQ(spanish.words, std::vector<std::string>({"PI\xD1" "A"}));
}

// Each bank difficulty's window of grades, as the generator is asked for it.
struct Window {
    int n;
    SudokuGrade lowest, highest;
};
const Window kWindows[] = {
    {6, SudokuGrade::BlockSingles, SudokuGrade::BlockSingles},
    {6, SudokuGrade::Singles, SudokuGrade::Singles},
    {9, SudokuGrade::BlockSingles, SudokuGrade::Singles},
    {9, SudokuGrade::Intersections, SudokuGrade::Intersections},
    {9, SudokuGrade::Advanced, SudokuGrade::Advanced},
};

TEST(PuzzleSudoku, GeneratedGridsHaveOneSolutionAndTheirGrade) {
    for (const Window& w : kWindows) {
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::to_string(w.n) + " grade " + std::to_string((int)w.highest) + " seed " + std::to_string(seed));
            qtools::SudokuRecord r = qtools::generateSudoku(w.n, w.lowest, w.highest, seed);
            ASSERT_EQ(r.size, w.n);
            ASSERT_EQ(r.givens.size(), (size_t)(w.n * w.n));
            EXPECT_EQ(qtools::countSudokuSolutions(w.n, r.givens), 1);
            EXPECT_EQ(qtools::countSudokuSolutions(w.n, r.solution), 1);
            std::vector<std::int8_t> solved;
            SudokuGrade grade = qtools::gradeSudoku(w.n, r.givens, SudokuGrade::Advanced, &solved);
            EXPECT_GE(grade, w.lowest);
            EXPECT_LE(grade, w.highest);
            EXPECT_EQ(solved, r.solution) << "the techniques fill in the solution";
            if (w.lowest > SudokuGrade::BlockSingles) {
                EXPECT_EQ(qtools::gradeSudoku(w.n, r.givens, (SudokuGrade)((int)w.lowest - 1)), SudokuGrade::Beyond)
                    << "easier techniques alone do not finish it";
            }
            for (size_t i = 0; i < r.givens.size(); ++i) {
                EXPECT_TRUE(r.givens[i] == 0 || r.givens[i] == r.solution[i]);
                EXPECT_EQ(r.givens[i] == 0, r.givens[r.givens.size() - 1 - i] == 0) << "givens lie opposite through the centre";
            }
            qtools::SudokuRecord again = qtools::generateSudoku(w.n, w.lowest, w.highest, seed);
            EXPECT_EQ(again.givens, r.givens);
            EXPECT_EQ(again.solution, r.solution);
        }
    }
}

TEST(PuzzleSudoku, TheTechniquesNeverPlaceAWrongDigit) {
    // Puzzles with a few more givens taken away, some no longer unique: whatever the techniques
    // fill in must be the solution's, and a puzzle they finish has that one solution.
    std::mt19937 rng(5);
    int finished = 0;
    for (int i = 0; i < 300; ++i) {
        const int n = i % 3 ? 9 : 6;
        qtools::SudokuRecord r = qtools::generateSudoku(n, SudokuGrade::BlockSingles, SudokuGrade::Advanced, 1000 + (std::uint64_t)i);
        std::vector<std::int8_t> puzzle = r.givens;
        for (int k = 0; k < 3; ++k) puzzle[rng() % puzzle.size()] = 0;
        std::vector<std::int8_t> solved;
        SudokuGrade grade = qtools::gradeSudoku(n, puzzle, SudokuGrade::Advanced, &solved);
        for (size_t c = 0; c < puzzle.size(); ++c)
            if (solved[c]) {
                ASSERT_EQ(solved[c], r.solution[c]) << "puzzle " << i << " cell " << c;
            }
        if (grade != SudokuGrade::Beyond) {
            ++finished;
            EXPECT_EQ(qtools::countSudokuSolutions(n, puzzle), 1);
        }
    }
    EXPECT_GT(finished, 30);
}

TEST(PuzzleWordsearch, EachDifficultyHasItsGridWordsAndDirections) {
    qtools::WordLists lists = qtools::readWordLists(kWords, 3);
    ASSERT_TRUE(lists.problems.empty());
    const qtools::LetterWeights weights = qtools::letterWeights(lists.themes);
    EXPECT_GT(weights[0xC4], 0u) << "German fills with its umlauts too";
    EXPECT_EQ(weights['a'], 0u);
    for (int d = 0; d < 4; ++d) {
        const qtools::WordsearchShape& shape = qtools::wordsearchShape(d);
        for (std::uint64_t seed = 0; seed < 6; ++seed) {
            SCOPED_TRACE("difficulty " + std::to_string(d) + " seed " + std::to_string(seed));
            const qtools::WordTheme& theme = lists.themes[seed % lists.themes.size()];
            qtools::WordsearchRecord r = qtools::generateWordsearch(theme, weights, d, seed);
            EXPECT_EQ(r.rows, r.cols);
            EXPECT_TRUE(r.rows == shape.sides[0] || r.rows == shape.sides[1]);
            EXPECT_EQ(r.title, theme.title);
            EXPECT_GE((int)r.words.size(), shape.minWords);
            EXPECT_LE((int)r.words.size(), shape.maxWords);
            std::set<std::pair<int, int>> steps;
            for (size_t i = 0; i < r.words.size(); ++i) {
                const qtools::WordsearchWord& w = r.words[i];
                EXPECT_NE(std::find(theme.words.begin(), theme.words.end(), w.word), theme.words.end());
                if (i) {
                    EXPECT_LT(r.words[i - 1].word, w.word) << "the list is in alphabetical order";
                }
                int first = r.trail[w.start], second = r.trail[w.start + 1];
                steps.insert({second / r.cols - first / r.cols, second % r.cols - first % r.cols});
            }
            for (const std::pair<int, int>& step : steps) {
                if (shape.backwards) continue;
                EXPECT_GE(step.second, 0) << "read left to right";
                if (!shape.diagonals) {
                    EXPECT_TRUE(step == std::make_pair(0, 1) || step == std::make_pair(1, 0));
                }
            }
            qtools::WordsearchRecord again = qtools::generateWordsearch(theme, weights, d, seed);
            EXPECT_EQ(again.grid, r.grid);
        }
    }
    qtools::WordTheme tiny{"tiny", "Tiny", {"CAT", "DOG", "COW"}};
    EXPECT_THROW(qtools::generateWordsearch(tiny, weights, 0, 1), std::runtime_error);
}

TEST(PuzzleBanks, IdsLanguagesAndCounts) {
    qtools::PuzzleGenOptions options;
    options.count = 4;
    options.easyCount = 2;
    std::vector<qtools::BankPuzzle> sudoku = qtools::generateSudokuPuzzles(options);
    ASSERT_EQ(sudoku.size(), 14u);
    for (const qtools::BankPuzzle& p : sudoku) {
        EXPECT_EQ(p.language, qtools::kAnyLanguage);
        EXPECT_EQ(p.id - qtools::firstPuzzleId(qtools::PuzzleKind::Sudoku, p.difficulty) < (std::uint32_t)(p.difficulty ? 4 : 2), true);
        int n = std::get<qtools::SudokuRecord>(p.record).size;
        EXPECT_TRUE(n == 9 || p.difficulty <= 1) << "6x6 only at difficulties 0 and 1";
        if (p.difficulty == 0) {
            EXPECT_EQ(n, 6);
        }
    }
    EXPECT_EQ(qtools::firstPuzzleId(qtools::PuzzleKind::Sudoku, 3) + 124, 1999u);

    std::vector<qtools::BankPuzzle> words = qtools::generateWordsearchPuzzles(qtools::readWordLists(kWords, 5), options);
    ASSERT_EQ(words.size(), 14u);
    std::set<std::string> titles;
    for (const qtools::BankPuzzle& p : words) {
        EXPECT_EQ(p.language, 5);
        EXPECT_GE(p.id, 500u);
        EXPECT_LT(p.id, 1000u);
        titles.insert(std::get<qtools::WordsearchRecord>(p.record).title);
    }
    EXPECT_GE(titles.size(), 4u) << "themes are taken in turn";

    options.count = 126;
    EXPECT_THROW(qtools::generatePuzzleBanks(kWords, options), std::invalid_argument);
}

TEST(PuzzleBanks, TheWriterRefusesWhatTheFormatCannotHold) {
    qtools::WordsearchRecord long_title;
    long_title.title = std::string(256, 'T');
    EXPECT_THROW(qtools::writePuzzleBank({{1, 0, 1, long_title}}), std::invalid_argument);
    qtools::CrosswordRecord long_clue;
    long_clue.words.push_back({0, false, std::string(65536, 'c'), "A"});
    EXPECT_THROW(qtools::writePuzzleBank({{1, 0, 1, long_clue}}), std::invalid_argument);
    long_clue.words[0].clue.resize(65535);
    EXPECT_NO_THROW(qtools::writePuzzleBank({{1, 0, 1, long_clue}}));
}

TEST(PuzzleGenProgram, SameSeedSameBytesAndPuzzlecheckAgrees) {
    TempDir dir("quorlin-puzzlegen");
    std::string out;
    ASSERT_EQ(run(std::string(QUORLIN_PUZZLEGEN) + " " + kWords + " " + (dir / "a"), out, dir), 0) << out;
    ASSERT_EQ(run(std::string(QUORLIN_PUZZLEGEN) + " --seed 1 --count 30 --easy-count 15 " + kWords + " " + (dir / "b"), out, dir), 0) << out;
    ASSERT_EQ(run(std::string(QUORLIN_PUZZLEGEN) + " --seed 2 --count 20 --easy-count 10 " + kWords + " " + (dir / "c"), out, dir), 0) << out;
    std::string banks;
    for (const qtools::GameLanguage& language : qtools::kGameLanguages) {
        std::string name = std::string("/puz_") + language.code + ".lql";
        std::string a = read(dir / ("a" + name));
        ASSERT_GT(a.size(), 10000u) << name;
        EXPECT_EQ(a, read(dir / ("b" + name))) << name;
        EXPECT_NE(a, read(dir / ("c" + name))) << name;
        banks += " " + (dir / ("c" + name));
    }
    EXPECT_EQ(run(std::string(QUORLIN_PUZZLECHECK) + banks, out, dir), 0) << out;
    EXPECT_NE(out.find("puz_de.lql: 140 puzzles, all good\n"), std::string::npos) << out;

    // A bank with one puzzle too few at difficulty 3, named under another language.
    std::filesystem::copy_file(dir / "c/puz_fr.lql", dir / "bank.lql");
    EXPECT_EQ(run(std::string(QUORLIN_PUZZLECHECK) + " --language fr --min-count 21 " + (dir / "bank.lql"), out, dir), 1);
    EXPECT_NE(out.find("bank.lql: 20 Sudoku puzzles at difficulty 3, fewer than 21\n"), std::string::npos) << out;
    EXPECT_EQ(run(std::string(QUORLIN_PUZZLECHECK) + " --language xx " + (dir / "bank.lql"), out, dir), 2);
    EXPECT_EQ(run(std::string(QUORLIN_PUZZLECHECK) + " --help", out, dir), 0);
    EXPECT_NE(out.find("usage: puzzlecheck"), std::string::npos);
}

TEST(PuzzleGenProgram, RefusesBadListsAndOptions) {
    TempDir dir("quorlin-puzzlegen");
    std::string out;
    std::filesystem::copy(kWords, dir / "words", std::filesystem::copy_options::recursive);
    std::ofstream(dir / "words/nl/animals.txt", std::ios::app) << "kat\n";
    EXPECT_EQ(run(std::string(QUORLIN_PUZZLEGEN) + " " + (dir / "words") + " " + (dir / "out"), out, dir), 1);
    EXPECT_NE(out.find("words/nl/animals.txt:"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(dir / "out")) << "nothing is written";
    EXPECT_EQ(run(std::string(QUORLIN_PUZZLEGEN) + " --count 200 " + kWords + " " + (dir / "out"), out, dir), 2);
    EXPECT_EQ(run(std::string(QUORLIN_PUZZLEGEN) + " --help", out, dir), 0);
    EXPECT_NE(out.find("usage: puzzlegen"), std::string::npos);
}

} // namespace
