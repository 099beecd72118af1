// The puzzle bank reader over banks from the tools' writer: every record kind read back, the
// pair a language takes, the spell-out draw, the crossword's solution letters, and banks and
// records that do not hold together refused without reading outside them.
#include <gtest/gtest.h>

#include <string.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "puzzlebank_fixtures.h"
#include "qlpuzzlebank.h"
#include "qtools/puzzle_bank.h"
#include "report_capture.h"
#include "temp_disc.h"

namespace {

using namespace Tarko_lib;
using qtools::BankPuzzle;
using qtools::Bytes;

// Draws a fixed value and counts the draws.
class FixedRandom : public PuzzleRandom {
public:
    explicit FixedRandom(float value) : m_value(value) {}
    u32 RandU32() override {
        ++draws;
        return 0;
    }
    float RandFloat() override {
        ++draws;
        return m_value;
    }
    int draws = 0;

private:
    float m_value;
};

// The path PuzzleBank::GetFileName builds for language 3, whose code is "de". Tests write their
// bank here and load it from here, and the refusal messages are expected to name it.
constexpr const char* kBankPath = "wii/puz_de.lql";

// Gives the record's digits the same vector type as items() returns for the puzzle's maps, as
// EXPECT_EQ can compare two vectors only when their element types match.
std::vector<signed char> asChars(const std::vector<std::int8_t>& v) { return std::vector<signed char>(v.begin(), v.end()); }
// Copies the range from Data() to Data() + Size() into a vector, so that a failed comparison
// prints the elements and a wrong length counts as a mismatch too.
template <class T>
std::vector<T> items(const lArray<T>& a) {
    return std::vector<T>(a.Data(), a.Data() + a.Size());
}

// Gives each test its own disc. The order in a test is to write a bank, construct a PuzzleBank
// over a source of draws, then Load the path; a bank written later is not seen until the next
// Load.
class PuzzleBankTest : public ::testing::Test {
protected:
    // Takes raw bytes, for files damaged on purpose. A failing ASSERT returns from this helper
    // alone: the failure is recorded, but the test body goes on.
    void write(const Bytes& file) { ASSERT_TRUE(m_disc.write(kBankPath, file)); }
    void write(const std::vector<BankPuzzle>& puzzles) { write(qtools::writePuzzleBank(puzzles)); }

    TempDisc m_disc;
    // A draw of 0.0 is at most the spell-out chance of 0.37, so a bank built on this reads the
    // spell-out of every record that has one. The tests that compare spell-outs or damage them
    // depend on that.
    FixedRandom m_always{0.0f};
};

TEST_F(PuzzleBankTest, LanguageCodesAndFileNames) {
    const char* codes[] = {"uken", "fr", "it", "de", "es", "nl", "usen", "caen"};
    for (int language = 0; language < 8; ++language) {
        EXPECT_STREQ(PuzzleBank::GetLanguageCode(language), codes[language]);
        // The tools' table is held to the same codes as the game, so that a bank named by one is
        // found by the other. A code changed on one side alone fails here.
        EXPECT_STREQ(PuzzleBank::GetLanguageCode(language), qtools::kGameLanguages[language].code);
    }
    // Language -1 has an answer of its own; the other values outside 0 to 7, tried here with 8 and
    // -2, share a different one.
    EXPECT_STREQ(PuzzleBank::GetLanguageCode(-1), "invalid");
    EXPECT_STREQ(PuzzleBank::GetLanguageCode(8), "Not a language");
    EXPECT_STREQ(PuzzleBank::GetLanguageCode(-2), "Not a language");
    char name[64];
    PuzzleBank::GetFileName(3, name, sizeof name);
    EXPECT_STREQ(name, kBankPath);
}

// Writes one bank with a puzzle of each kind and compares every loaded puzzle with the record it
// was written from. The id, difficulty and language come from the BankPuzzle, the rest from its
// record.
TEST_F(PuzzleBankTest, EveryRecordKindReadsBackAsWritten) {
    const std::vector<BankPuzzle> puzzles = puzzlefixtures::everyKind();
    write(puzzles);
    ReportCapture log;
    PuzzleBank bank(m_always);
    bank.Load(kBankPath);
    ASSERT_TRUE(bank.IsFileOpen());
    ASSERT_EQ(bank.m_pairs.Size(), (int)puzzles.size());
    EXPECT_NE(log.text().find("Header ID: QPZB\n"), std::string::npos) << log.text();
    // Seven puzzles at 16 bytes a pair make the list size of 112.
    EXPECT_NE(log.text().find("Number of Puzzles: 7\nList Size: 112\nSize of header: 16\n"), std::string::npos);

    for (const BankPuzzle& p : puzzles) {
        SCOPED_TRACE(p.id);
        // Asking for language 3 finds each of the fixtures, because their pairs carry either 3 or
        // -1, which stands for any language.
        Puzzle* puzzle = bank.GetPuzzle((int)p.id, 3);
        ASSERT_NE(puzzle, nullptr);
        ASSERT_EQ(puzzle, bank.m_currentPuzzle);
        // This has to be an ASSERT and to come first: the static_casts below rely on the puzzle's
        // type agreeing with the kind of record, and a mismatch must end the test before one of
        // them is used.
        ASSERT_EQ(puzzle->GetPuzzleType(), (int)qtools::kindOf(p.record));
        if (auto* s = std::get_if<qtools::SudokuRecord>(&p.record)) {
            const SudokuData& d = *static_cast<SudokuPuzzle*>(puzzle)->m_sudoku;
            EXPECT_EQ(d.puzzleID, (int)p.id);
            EXPECT_EQ(d.oldPuzzleID, 0);
            EXPECT_EQ(d.size, s->size);
            // Difficulty is kept in the bank's index pair, beside the type, and not in the record,
            // so this also shows that the reader carries it over from the pair.
            EXPECT_EQ(d.difficulty, p.difficulty);
            EXPECT_EQ(d.ldifficulty, 0);
            EXPECT_EQ(items(d.gridMap), asChars(s->givens));
            EXPECT_EQ(items(d.solutionMap), asChars(s->solution));
        } else if (auto* w = std::get_if<qtools::WordsearchRecord>(&p.record)) {
            const WordsearchData& d = *static_cast<WordsearchPuzzle*>(puzzle)->m_wordsearch;
            EXPECT_EQ(d.puzzleID, (int)p.id);
            EXPECT_EQ(d.numRows, w->rows);
            EXPECT_EQ(d.numCols, w->cols);
            EXPECT_EQ(d.numWords, w->words.size());
            EXPECT_EQ(d.numTrailCells, w->trail.size());
            EXPECT_EQ(d.difficulty, p.difficulty);
            EXPECT_EQ(d.language, 3);
            EXPECT_STREQ(d.title, w->title.c_str());
            // Built from pointer and size, so the comparison needs no terminator in the grid: 3
            // rows of 4 give exactly 12 letters.
            EXPECT_EQ(std::string(d.gridMap.Data(), (size_t)d.gridMap.Size()), w->grid);
            EXPECT_EQ(items(d.wordTrails), std::vector<int>(w->trail.begin(), w->trail.end()));
            ASSERT_EQ(d.words.Size(), (int)w->words.size());
            for (size_t i = 0; i < w->words.size(); ++i) {
                EXPECT_EQ(d.words((int)i).cellStartIndex, w->words[i].start);
                EXPECT_EQ(d.words((int)i).cellEndIndex, w->words[i].end);
                EXPECT_STREQ(d.words((int)i).word, w->words[i].word.c_str());
            }
        } else if (auto* c = std::get_if<qtools::CrosswordRecord>(&p.record)) {
            const CrosswordPuzzle& cp = *static_cast<CrosswordPuzzle*>(puzzle);
            const CrosswordData& d = *cp.m_crossword;
            EXPECT_EQ(d.puzzleID, (int)p.id);
            EXPECT_EQ(d.language, p.language) << "sign-extended";
            EXPECT_EQ(d.numRows, c->rows);
            EXPECT_EQ(d.numCols, c->cols);
            // Stays -1 even for puzzle 30, which has a spell-out. Whether one was loaded is told
            // by m_spellout, checked further down.
            EXPECT_EQ(d.spelloutIndex, -1);
            EXPECT_EQ(d.difficulty, p.difficulty);
            ASSERT_EQ(d.words.Size(), (int)c->words.size());
            for (size_t i = 0; i < c->words.size(); ++i) {
                EXPECT_EQ(d.words((int)i).bDirection, c->words[i].down);
                EXPECT_EQ(d.words((int)i).startCell, c->words[i].startCell);
                EXPECT_STREQ(d.words((int)i).clue, c->words[i].clue.c_str());
                EXPECT_STREQ(d.words((int)i).word, c->words[i].word.c_str());
            }
            ASSERT_EQ(d.cells.Size(), (int)c->cells.size());
            for (size_t i = 0; i < c->cells.size(); ++i) {
                const CrosswordDataCell& cell = d.cells((int)i);
                // The four fields are compared as ints, so a mismatch prints the whole cell as
                // numbers. 255 marks a direction with no word: cell 1 of the fixture, {0, 1, 255,
                // 255}, is letter 1 of across word 0 and belongs to no down word.
                EXPECT_EQ(std::vector<int>({cell.wordIndexA, cell.wordLetterA, cell.wordIndexD, cell.wordLetterD}),
                          std::vector<int>({c->cells[i].wordIndexA, c->cells[i].wordLetterA, c->cells[i].wordIndexD,
                                            c->cells[i].wordLetterD}));
            }
            // Equality in both directions: a spell-out in the record must arrive, and none may
            // appear where the record has none. The first half holds because m_always draws 0.0.
            ASSERT_EQ(cp.m_spellout != nullptr, c->spellout.has_value());
            if (c->spellout) {
                EXPECT_STREQ(cp.m_spellout->word, c->spellout->word.c_str());
                EXPECT_EQ(items(cp.m_spellout->cells), std::vector<int>(c->spellout->cells.begin(), c->spellout->cells.end()));
                EXPECT_EQ(cp.m_spellout->difficulty, 0u);
            }
        } else if (auto* f = std::get_if<qtools::FitwordRecord>(&p.record)) {
            const FitwordPuzzle& fp = *static_cast<FitwordPuzzle*>(puzzle);
            const FitwordData& d = *fp.m_fitword;
            EXPECT_EQ(d.puzzleID, (int)p.id);
            // Unlike the crossword's language, this one is an unsigned byte: the -1 of puzzle 40
            // reads back as 255, hence the cast on the expected side.
            EXPECT_EQ(d.language, (u8)p.language);
            EXPECT_EQ(d.numRows, f->rows);
            EXPECT_EQ(d.numCols, f->cols);
            EXPECT_EQ(d.numWords, f->words.size());
            EXPECT_STREQ(d.title, f->title.c_str());
            EXPECT_EQ(d.spelloutIndex, -1);
            EXPECT_EQ(d.difficulty, p.difficulty);
            ASSERT_EQ(d.words.Size(), (int)f->words.size());
            for (size_t i = 0; i < f->words.size(); ++i) {
                const FitwordWordData& word = d.words((int)i);
                EXPECT_EQ(word.startCell, f->words[i].startCell);
                EXPECT_EQ(word.bDirection, f->words[i].down);
                EXPECT_EQ(word.length, f->words[i].length);
                EXPECT_STREQ(word.word, f->words[i].word.c_str());
                EXPECT_STREQ(word.clue, f->words[i].clue.c_str());
                EXPECT_STREQ(word.renderedWord, f->words[i].rendered.c_str());
            }
            ASSERT_EQ(fp.m_spellout != nullptr, f->spellout.has_value());
            if (f->spellout) {
                EXPECT_STREQ(fp.m_spellout->word, f->spellout->word.c_str());
                EXPECT_EQ(items(fp.m_spellout->cells), std::vector<int>(f->spellout->cells.begin(), f->spellout->cells.end()));
            }
        }
    }
}

// Two pairs share id 5, the first for language 3 with a 9 by 9 grid, the second for any language
// with a 6 by 6 grid, so the size of the loaded grid tells which pair was taken.
TEST_F(PuzzleBankTest, AnIdTakesTheFirstPairOfItsLanguageOrOfAnyLanguage) {
    write({{5, 3, 1, puzzlefixtures::sudoku(9, {0})}, {5, -1, 1, puzzlefixtures::sudoku(6, {0})}});
    PuzzleBank bank(m_always);
    bank.Load(kBankPath);
    // Returns 0 when nothing was found, so a failed lookup shows as a wrong size instead of a null
    // pointer being read. The cast holds because this bank has nothing but Sudokus.
    auto sizeFor = [&](int language) {
        Puzzle* p = bank.GetPuzzle(5, language);
        return p ? (int)static_cast<SudokuPuzzle*>(p)->m_sudoku->size : 0;
    };
    // Both pairs suit language 3 and the first one wins. Language 5 suits only the second. Asking
    // for -1 is no wildcard: it passes over the pair for language 3 and takes the one marked -1.
    EXPECT_EQ(sizeFor(3), 9);
    EXPECT_EQ(sizeFor(5), 6);
    EXPECT_EQ(sizeFor(-1), 6);

    ReportCapture log;
    EXPECT_EQ(bank.GetPuzzle(6, 3), nullptr) << "absent id, though a puzzle was current";
    // A failed lookup also drops the puzzle loaded before it, so m_currentPuzzle cannot be
    // mistaken for the one asked for.
    EXPECT_EQ(bank.m_currentPuzzle, nullptr);
    EXPECT_NE(log.text().find("LoadQuorlin: ERROR loading puzzle 6 from language 3 (2)\n"), std::string::npos);
}

// Predicts every draw with a copy of the generator, then checks the outcome of the load and how
// many numbers it used.
TEST_F(PuzzleBankTest, ASpelloutIsReadExactlyWhenTheDrawIsAtMostItsChance) {
    write({{1, -1, 1, puzzlefixtures::crossword(true)}, {2, -1, 1, puzzlefixtures::fitword(true)},
           {3, -1, 1, puzzlefixtures::crossword(false)}, {4, -1, 1, puzzlefixtures::fitword(false)}});
    // The fixed seed makes the run repeatable. PuzzleRandomMT must draw from this very object and
    // not from a copy, since the checks below watch its state move.
    lmRandomMersenneTwister generator(20240611);
    PuzzleRandomMT random(generator);
    PuzzleBank bank(random);
    bank.Load(kBankPath);

    int present = 0;
    for (int i = 0; i < 200; ++i) {
        // Copied before the load, the twin yields the number the load is about to draw and leaves
        // the generator itself untouched.
        lmRandomMersenneTwister twin = generator;
        bool expected = twin.randFloat() <= 0.37f;
        // Even rounds load puzzle 1, the crossword, and odd rounds puzzle 2, the fitword; the
        // casts two lines down follow the same parity.
        Puzzle* p = bank.GetPuzzle(1 + i % 2, 0);
        ASSERT_NE(p, nullptr);
        SpelloutData* spellout = i % 2 ? static_cast<FitwordPuzzle*>(p)->m_spellout : static_cast<CrosswordPuzzle*>(p)->m_spellout;
        ASSERT_EQ(spellout != nullptr, expected) << "load " << i;
        // The twin has drawn once, so the next numbers agree only if the load drew once as well.
        // The check takes one more number from both, which keeps them level; each round therefore
        // uses two.
        EXPECT_EQ(generator.randU32(), twin.randU32()) << "one draw per load";
        present += expected;
    }
    // Of 200 loads about 74 are expected at a chance of 0.37. The wide bounds only make sure that
    // both outcomes came up often enough for the loop to mean something.
    EXPECT_GT(present, 50);
    EXPECT_LT(present, 100);

    for (int id : {3, 4}) {
        lmRandomMersenneTwister twin = generator;
        Puzzle* p = bank.GetPuzzle(id, 0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(id == 3 ? static_cast<CrosswordPuzzle*>(p)->m_spellout : static_cast<FitwordPuzzle*>(p)->m_spellout, nullptr);
        // Here the twin draws nothing before the comparison, so one draw by the load would put the
        // two out of step.
        EXPECT_EQ(generator.randU32(), twin.randU32()) << "a zero flag draws nothing";
    }

    // The boundary itself, in single precision.
    FixedRandom atChance(0.37f), above(std::nextafter(0.37f, 1.0f));
    PuzzleBank onEdge(atChance), past(above);
    onEdge.Load(kBankPath);
    past.Load(kBankPath);
    // A draw equal to the chance counts and the next float above it does not, which pins down both
    // "at most" and the precision. 0.37f is about 0.370000005, so a comparison with the double
    // 0.37 would turn the first draw down.
    EXPECT_NE(static_cast<CrosswordPuzzle*>(onEdge.GetPuzzle(1, 0))->m_spellout, nullptr);
    EXPECT_EQ(static_cast<CrosswordPuzzle*>(past.GetPuzzle(1, 0))->m_spellout, nullptr);
}

// Adds UP downwards from cell 1, so that cells 0 and 1 lie on an across and a down word, cells 3,
// 4 and 6 on a down word alone, and cells 5, 7 and 8 on none.
TEST_F(PuzzleBankTest, CrosswordCellsTakeTheAcrossLetterThenTheDownLetter) {
    qtools::CrosswordRecord r = puzzlefixtures::crossword(false);
    r.words = {{0, false, "", "CUT"}, {0, true, "", "CAR"}, {1, true, "", "UP"}};
    r.cells[1] = {0, 1, 2, 0};
    r.cells[4] = {255, 255, 2, 1};
    write({{1, -1, 1, r}});
    PuzzleBank bank(m_always);
    bank.Load(kBankPath);
    Puzzle* p = bank.GetPuzzle(1, 0);
    ASSERT_NE(p, nullptr);
    const lArray<char>& done = static_cast<CrosswordPuzzle*>(p)->m_crossword->cellsDone;
    // The rows are CUT, then A, P and a blank, then R and two blanks. Blank cells hold a zero
    // byte, so the expected string needs its explicit length of 9; without it the text would end
    // after CUTAP.
    EXPECT_EQ(std::string(done.Data(), (size_t)done.Size()), std::string("CUTAP\0R\0\0", 9));
}

TEST_F(PuzzleBankTest, AMissingFileLeavesAnEmptyBank) {
    ReportCapture log;
    PuzzleBank bank(m_always);
    bank.Load("wii/puz_xx.lql");
    EXPECT_FALSE(bank.IsFileOpen());
    EXPECT_EQ(bank.m_pairs.Size(), 0);
    // The name is kept although the file could not be opened.
    EXPECT_STREQ(bank.m_filename, "wii/puz_xx.lql");
    EXPECT_FALSE(bank.LoadPuzzle(0, 0));
    EXPECT_EQ(bank.GetPuzzle(0, 0), nullptr);
    EXPECT_NE(log.text().find("ERROR file not loaded\n"), std::string::npos);
}

// Covers the smallest index together with the highest id allowed: 2015 loads here, while 2016 is
// refused in the test of damaged banks.
TEST_F(PuzzleBankTest, AOneEntryIndexLoads) {
    write({{2015, 0, 3, puzzlefixtures::wordsearch()}});
    PuzzleBank bank(m_always);
    bank.Load(kBankPath);
    ASSERT_EQ(bank.m_pairs.Size(), 1);
    EXPECT_EQ(bank.m_pairs(0).puzzleId, 2015u);
    EXPECT_EQ(bank.m_pairs(0).type, PUZZLE_TYPE_WORDSEARCH);
    EXPECT_EQ(bank.m_pairs(0).difficulty, 3);
    ASSERT_NE(bank.GetPuzzle(2015, 0), nullptr);
    // The pair's language 0 is a language like the others and no wildcard; only -1 serves them
    // all.
    EXPECT_EQ(bank.GetPuzzle(2015, 1), nullptr) << "another language";
}

TEST_F(PuzzleBankTest, LoadingAgainClosesTheFirstFile) {
    write({{1, -1, 1, puzzlefixtures::sudoku(9, {})}});
    PuzzleBank bank(m_always);
    bank.Load(kBankPath);
    // Started after the first Load, so the closing message can only come from the second.
    ReportCapture log;
    bank.Load(kBankPath);
    EXPECT_NE(log.text().find("Closing existing puzzle bank\n"), std::string::npos);
    // One pair and not two: the second Load replaces the index and does not add to it.
    EXPECT_EQ(bank.m_pairs.Size(), 1);
    EXPECT_NE(bank.GetPuzzle(1, 0), nullptr);
}

TEST_F(PuzzleBankTest, BanksThatDoNotHoldTogetherAreRefusedWhole) {
    const Bytes good = qtools::writePuzzleBank({{1, -1, 1, puzzlefixtures::sudoku(9, {})}, {2, -1, 1, puzzlefixtures::sudoku(6, {})}});
    // Copies the good bank and overwrites one little-endian 32-bit field. The count lies at offset
    // 8 and the index size at 12; the pairs start at 16, each beginning with its id, so 16 + 16 is
    // the id of the second puzzle.
    auto patched = [&](size_t offset, std::uint32_t value) {
        Bytes b = good;
        qtools::setLE32(b, offset, value);
        return b;
    };
    struct Case {
        const char* what;
        Bytes file;
        const char* logged;
    };
    // The good bank has two puzzles, so its index is 32 bytes. Several cases miss by the least
    // amount: 15 bytes of a 16-byte header, 31 of 32 index bytes, or 47 of 48 once count and size
    // have both been raised to three puzzles so that they still agree.
    const Case cases[] = {
        {"empty file", {}, "the header is cut short"},
        {"header cut", Bytes(good.begin(), good.begin() + 15), "the header is cut short"},
        {"no puzzles", patched(8, 0), "no puzzles"},
        {"negative count", patched(8, 0xFFFFFFFF), "no puzzles"},
        {"index larger than the count", patched(12, 48), "16 bytes a puzzle"},
        {"index smaller than the count", patched(12, 16), "16 bytes a puzzle"},
        {"count overflowing the index size", patched(8, 0x10000001), "16 bytes a puzzle"},
        {"index past the end", Bytes(good.begin(), good.begin() + 16 + 31), "past the end of the file"},
        {"count past the end", [&] { Bytes b = patched(8, 3); qtools::setLE32(b, 12, 48); b.resize(16 + 47); return b; }(),
         "past the end of the file"},
        {"id 2016", patched(16 + 16, 2016), "puzzle id 2016 is not below 2016"},
        {"id 0xFFFFFFFF", patched(16, 0xFFFFFFFF), "is not below 2016"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.file);
        ReportCapture log;
        PuzzleBank bank(m_always);
        bank.Load(kBankPath);
        EXPECT_FALSE(bank.IsFileOpen());
        EXPECT_EQ(bank.m_pairs.Size(), 0);
        EXPECT_NE(log.text().find(std::string(kBankPath) + " refused: "), std::string::npos) << log.text();
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
        // A refused bank behaves like one that was not opened, even for an id whose own pair was
        // left intact.
        EXPECT_FALSE(bank.LoadPuzzle(1, 0));
        EXPECT_NE(log.text().find("ERROR file not loaded\n"), std::string::npos);
    }
}

// A record that breaks one rule, as the only puzzle (id 9) of a bank, after a sound one (id 1).
struct BadRecord {
    const char* what;
    // Passes through the tools' writer like a good record, so the broken rule has to be one the
    // writer can still put into bytes.
    qtools::PuzzleRecord record;
    const char* logged;
    // Runs on the finished file, for damage that cannot be expressed in a record: cut ends and
    // altered index fields. Left empty, the file is used as written.
    std::function<void(Bytes&)> patch = {};
};

// Each case starts from a good fixture and changes as little as it can, with the text its refusal
// must log. The edited records are built by lambdas called on the spot.
std::vector<BadRecord> badRecords() {
    using namespace puzzlefixtures;
    std::vector<BadRecord> cases;
    auto add = [&](const char* what, qtools::PuzzleRecord record, const char* logged, std::function<void(Bytes&)> patch = {}) {
        cases.push_back({what, std::move(record), logged, std::move(patch)});
    };
    // The bad record is the last one in the file and its pair the second.
    auto cut = [](size_t bytes) { return [bytes](Bytes& b) { b.resize(b.size() - bytes); }; };
    // Skips the header and the first pair to reach a field of the second. It writes four bytes,
    // which is why the one-byte type and difficulty are patched directly.
    auto pairField = [](size_t field, std::uint32_t value) {
        return [field, value](Bytes& b) { qtools::setLE32(b, qtools::kBankHeaderSize + qtools::kBankPairSize + field, value); };
    };

    // The offset equals the file size, the first position with no byte to read. It depends on the
    // finished file, so it is worked out inside the patch.
    add("offset at the end of the file", sudoku(9, {}), "past the end of the file", [](Bytes& b) {
        qtools::setLE32(b, qtools::kBankHeaderSize + qtools::kBankPairSize + qtools::kBankPairOffsetField, (std::uint32_t)b.size());
    });
    // Close enough to the top of 32 bits that adding 16 would wrap round to 0, so a bounds check
    // done by adding in 32 bits would miss it.
    add("wild offset", sudoku(9, {}), "past the end of the file", pairField(qtools::kBankPairOffsetField, 0xFFFFFFF0));
    add("unknown type", sudoku(9, {}), "type 5 has not been implmented yet", [](Bytes& b) {
        b[qtools::kBankHeaderSize + qtools::kBankPairSize + qtools::kBankPairTypeField] = 5;
    });

    // The puzzles look their hint allowances up by difficulty.
    add("difficulty 4", wordsearch(), "puzzle 9 refused: difficulty 4", [](Bytes& b) {
        b[qtools::kBankHeaderSize + qtools::kBankPairSize + qtools::kBankPairTypeField + 1] = 4;
    });

    add("sudoku cut short", sudoku(9, {}), "the record ends early", cut(1));
    add("sudoku of size 7", [] { auto r = sudoku(9, {}); r.size = 7; return r; }(), "a Sudoku of size 7");
    add("sudoku of size 0", [] { auto r = sudoku(9, {}); r.size = 0; return r; }(), "a Sudoku of size 0");
    add("given above N", [] { auto r = sudoku(6, {}); r.givens[3] = 7; return r; }(), "given 7 in cell 3");
    add("negative given", [] { auto r = sudoku(9, {}); r.givens[80] = -1; return r; }(), "given -1 in cell 80");
    // The given in cell 4 is still 5 and so disagrees with the solution too. The expected text is
    // the one about the digit, so solution digits must be checked for range before givens are
    // compared with them.
    add("solution digit 0", [] { auto r = sudoku(9, {}); r.solution[4] = 0; return r; }(), "solution digit 0 in cell 4");
    add("solution digit above N", [] { auto r = sudoku(6, {}); r.solution[0] = 9; return r; }(), "solution digit 9");
    // Such a given could never be finished: the completion scan would blank it, and it is locked.
    add("given against its solution", [] {
        // Cell 40 is row 4, column 4, where the pattern gives (12 + 1 + 4) % 9 + 1 = 9; the
        // changed given is 9 % 9 + 1 = 1. It stays a valid digit, so only the disagreement is
        // wrong. Cell 0 is blank, and a blank is no disagreement.
        auto r = sudoku(9, {0});
        r.givens[40] = (std::int8_t)(r.solution[40] % 9 + 1);
        return r;
    }(), "given 1 in cell 40 where the solution has 9");

    add("wordsearch cut short", wordsearch(), "the record ends early", cut(1));
    // With words and trail emptied, the grid is what the missing byte is taken from. The early end
    // must be reported here, not the lack of words.
    add("wordsearch grid cut short", [] { auto r = wordsearch(); r.words.clear(); r.trail.clear(); return r; }(),
        "the record ends early", cut(1));
    add("no words", [] { auto r = wordsearch(); r.words.clear(); return r; }(), "a wordsearch without words");
    add("start after end", [] { auto r = wordsearch(); r.words[1] = {5, 3, "CAT"}; return r; }(), "word 1 runs from trail position 5 to 3");
    // Positions 4 to 6 are three cells for three letters, so the length is right; but the trail
    // has six entries and its last position is 5.
    add("end past the trail", [] { auto r = wordsearch(); r.words[1] = {4, 6, "CAT"}; return r; }(), "word 1 runs from trail position 4 to 6 of 6");
    add("trail longer than the word", [] { auto r = wordsearch(); r.words[1] = {2, 5, "CAT"}; return r; }(), "word 1 has 4 trail cells for 3 letters");
    add("trail shorter than the word", [] { auto r = wordsearch(); r.words[0] = {0, 1, "DOG"}; return r; }(), "word 0 has 2 trail cells for 3 letters");
    // A 3 by 4 grid has cells 0 to 11, so 12 is the first one outside.
    add("trail cell outside the grid", [] { auto r = wordsearch(); r.trail[5] = 12; return r; }(), "trail cell 12 outside the 3x4 grid");
    add("title of 128 bytes", [] { auto r = wordsearch(); r.title = std::string(128, 'T'); return r; }(), "a title of 128 bytes, more than 127");
    add("word of 128 bytes", [] {
        auto r = wordsearch();
        r.words[0].word = std::string(128, 'W');
        return r;
    }(), "a word of 128 bytes");

    add("crossword cut short", crossword(false), "the record ends early", cut(1));
    add("crossword spell-out cut short", crossword(true), "the record ends early", cut(1));
    add("clue of 512 bytes", [] { auto r = crossword(false); r.words[0].clue = std::string(512, 'c'); return r; }(), "a clue of 512 bytes, more than 511");
    // The grid grows to 40 by 40 so that 32 letters would fit in a row. The nine cells no longer
    // match it, but the length of the answer is what must be reported.
    add("answer of 32 bytes", [] {
        auto r = crossword(false);
        r.rows = r.cols = 40;
        r.words[0].word = std::string(32, 'A');
        return r;
    }(), "an answer of 32 bytes, more than 31");
    add("cells fewer than the grid", [] { auto r = crossword(false); r.cells.pop_back(); return r; }(), "8 cells for a 3x3 grid");
    add("cells more than the grid", [] { auto r = crossword(false); r.cells.push_back({}); return r; }(), "10 cells for a 3x3 grid");
    // CAT from cell 1 would need columns 1 to 3 of a row that ends at column 2. In the next case
    // CAR down from cell 3 would need cells 3, 6 and 9, and the last cell is 8.
    add("across word off its row", [] { auto r = crossword(false); r.words[0].startCell = 1; return r; }(), "word 0 from cell 1 leaves the 3x3 grid");
    add("down word off the grid", [] { auto r = crossword(false); r.words[1].startCell = 3; return r; }(), "word 1 from cell 3 leaves");
    // The word is empty, so no letter leaves the grid; the start cell itself must be checked.
    add("start cell outside", [] { auto r = crossword(false); r.words[1] = {9, true, "", ""}; return r; }(), "word 1 from cell 9 leaves");
    add("cell naming a word not in the list", [] { auto r = crossword(false); r.cells[4] = {2, 0, 255, 255}; return r; }(), "cell 4 names letters outside the words");
    add("cell naming a letter past its word", [] { auto r = crossword(false); r.cells[6] = {255, 255, 1, 3}; return r; }(), "cell 6 names letters");
    // The Fast and Fun deal and the answers run along the words, the solution comes from the
    // table: they must name the same cells.
    add("word off the cells the table names", [] { auto r = crossword(false); r.words[1].startCell = 1; return r; }(),
        "the cell table does not name the words that run over cell 0");
    // Letter 1 of word 0 exists, so the entry passes the check on indices, but CAT has that letter
    // on cell 1 and not on cell 4.
    add("table naming a cell off its word", [] { auto r = crossword(false); r.cells[4] = {0, 1, 255, 255}; return r; }(),
        "the cell table does not name the words that run over cell 4");
    add("table naming the wrong letter", [] { auto r = crossword(false); r.cells[2] = {0, 1, 255, 255}; return r; }(),
        "the cell table does not name the words that run over cell 2");
    // CA agrees with the C and A of CAR letter for letter, so it is the shared direction that gets
    // it refused, not a clash of letters.
    add("two crossword words down one column", [] {
        auto r = crossword(false);
        r.words.push_back({0, true, "Auto", "CA"});
        return r;
    }(), "words 1 and 2 both lie down on cell 0");
    add("crossing answers that differ", [] { auto r = crossword(false); r.words[1].word = "DAR"; return r; }(),
        "words 0 and 1 cross at cell 0 with different letters");
    add("an answer in small letters", [] { auto r = crossword(false); r.words[0].word = "CaT"; return r; }(),
        "word 0 has character 97, which no key of the language -1 keyboard types");
    // The escape ends before the T, which is no hex digit, so the answer has three characters. The
    // message must show the middle one as 196, its unsigned value, whether or not char is signed.
    add("an answer with a letter only German keys type", [] { auto r = crossword(false); r.words[0].word = "C\xC4T"; return r; }(),
        "word 0 has character 196");

    add("fitword cut short", fitword(false), "the record ends early", cut(1));
    // Fitword start cells count from 1, so 0 and 10 are the nearest values outside a 3 by 3 grid.
    // The messages about crossings and overlaps count from 0: words starting at cell 1 are said to
    // meet on cell 0.
    add("fitword start cell 0", [] { auto r = fitword(false); r.words[0].startCell = 0; return r; }(), "word 0 from cell 0 leaves the 3x3 grid");
    add("fitword start cell past the grid", [] { auto r = fitword(false); r.words[1].startCell = 10; return r; }(), "word 1 from cell 10");
    add("fitword word off its row", [] { auto r = fitword(false); r.words[0].startCell = 2; return r; }(), "word 0 from cell 2");
    add("fitword word off the grid", [] { auto r = fitword(false); r.words[1].startCell = 4; return r; }(), "word 1 from cell 4");
    add("fitword clue of 128 bytes", [] { auto r = fitword(false); r.words[1].clue = std::string(128, 'c'); return r; }(), "a clue of 128 bytes");
    add("rendered word of 200 bytes", [] { auto r = fitword(false); r.words[1].rendered = std::string(200, 'r'); return r; }(), "a rendered word of 200 bytes");
    add("fitword words that cross with different letters", [] { auto r = fitword(false); r.words[1].word = "DAR"; return r; }(),
        "words 0 and 1 cross at cell 0 with different letters");
    add("two fitword words on one slot", [] {
        auto r = fitword(false);
        r.words.push_back(r.words[1]);
        return r;
    }(), "words 1 and 2 both lie down on cell 0");
    // AT from start cell 2 lies on the A and T of CAT, so the letters agree and the overlap alone
    // is wrong. It begins at cell 1 counted from 0.
    add("fitword words overlapping along a row", [] {
        auto r = fitword(false);
        r.words.push_back({2, false, 2, "AT", "", "AT"});
        return r;
    }(), "words 0 and 2 both lie across on cell 1");
    // A word is dropped on a run of white cells of its own length: one inside a longer run, the
    // run's other cells being other words' letters, could never be placed.
    add("fitword word inside a longer run across", [] {
        // The four words cross with matching letters. AN fills two cells of the middle row, but
        // the O of TO makes that row a run of three.
        auto r = fitword(false);
        r.words.push_back({4, false, 2, "AN", "", "AN"});  // C A T
        r.words.push_back({3, true, 2, "TO", "", "TO"});   // A N O
        return r;
    }(), "word 2 from cell 4 lies across inside a longer run of white cells");
    add("fitword word inside a longer run down", [] {
        auto r = fitword(false);
        r.words.push_back({2, true, 2, "AN", "", "AN"});   // C A T
        r.words.push_back({7, false, 2, "RE", "", "RE"});  // A N .
        return r;                                          // R E .
    }(), "word 2 from cell 2 lies down inside a longer run of white cells");

    add("spell-out word of 32 bytes", [] {
        auto r = fitword(true);
        r.spellout->word = std::string(32, 'S');
        return r;
    }(), "a spell-out word of 32 bytes, more than 31");
    // Spell-out cells count from 1, in crosswords as in fitwords, so a 3 by 3 grid allows 1 to 9
    // and both 0 and 10 are refused.
    add("spell-out cell 0", [] { auto r = crossword(true); r.spellout->cells[1] = 0; return r; }(), "spell-out cell 0 outside cells 1 to 9");
    add("spell-out cell past the grid", [] { auto r = fitword(true); r.spellout->cells[2] = 10; return r; }(), "spell-out cell 10 outside");
    add("spell-out cells cut short", fitword(true), "the record ends early", cut(1));
    return cases;
}

// Loads a good puzzle, then the bad one, then the good one again from the same bank, to show that
// a refused record costs only itself.
TEST_F(PuzzleBankTest, RecordsThatDoNotHoldTogetherFailTheirLoadAndLeaveNoPuzzle) {
    for (const BadRecord& c : badRecords()) {
        SCOPED_TRACE(c.what);
        Bytes file = qtools::writePuzzleBank({{1, -1, 1, puzzlefixtures::sudoku(9, {})}, {9, -1, 1, c.record}});
        if (c.patch) c.patch(file);
        write(file);
        PuzzleBank bank(m_always);
        bank.Load(kBankPath);
        // Load must still accept the bank, even with a wild offset or an unknown type in the
        // second pair: those are judged when the puzzle is asked for.
        ASSERT_TRUE(bank.IsFileOpen());
        // Makes a puzzle current first, so that the null pointer expected after the bad load shows
        // it was cleared and not merely unset.
        ASSERT_NE(bank.GetPuzzle(1, 0), nullptr);
        ReportCapture log;
        EXPECT_FALSE(bank.LoadPuzzle(9, 0));
        EXPECT_EQ(bank.m_currentPuzzle, nullptr);
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
        EXPECT_NE(bank.GetPuzzle(1, 0), nullptr) << "the bank goes on serving";
    }
}

} // namespace
