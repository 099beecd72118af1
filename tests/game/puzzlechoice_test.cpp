// Dealing puzzles: where the walk starts and what it skips, the two clearings when everything
// is played, a full cycle with the game's generator, the stepping through a kind's puzzles, and
// a dealt record that does not load.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fixture_disc.h"
#include "framework/ldialog.h"
#include "game_random.h"
#include "puzzlebank_fixtures.h"
#include "qllanguage.h"
#include "qlprofile.h"
#include "qlpuzzlebank.h"
#include "report_capture.h"
#include "sdk/nand.h"
#include "temp_nand.h"

namespace {

using namespace Tarko_lib;
using qtools::BankPuzzle;

constexpr const char* kBank = "wii/puz_uken.lql";
constexpr int S = PUZZLE_TYPE_SUDOKU;

// Answers a fixed 32-bit draw.
class FixedDraw : public PuzzleRandom {
public:
    // m_draw can be set between deals, so a test picks the start of the walk instead of leaving it
    // to chance.
    u32 RandU32() override { return m_draw; }
    float RandFloat() override { return 1.0f; }
    u32 m_draw = 0;
};

// An index entry: a Sudoku, or a Wordsearch when kind is 'W'.
BankPuzzle entry(u32 id, int difficulty, int language, char kind = 'S') {
    // The fields go in as id, language, difficulty, so the last two swap places against the
    // parameters. The language is cast to a signed byte because -1 stands for any language.
    if (kind == 'W') return {id, (std::int8_t)language, (std::uint8_t)difficulty, puzzlefixtures::wordsearch()};
    return {id, (std::int8_t)language, (std::uint8_t)difficulty, puzzlefixtures::sudoku(9, {0})};
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class PuzzleChoiceTest : public ::testing::Test {
protected:
    // The profile manager must be initialised before a profile can be made active, and played()
    // relies on that active profile. m_nand is a member, so it exists before this runs and
    // outlives TearDown.
    void SetUp() override {
        char home[NAND_MAX_PATH];
        ASSERT_EQ(NAND_RESULT_OK, NANDGetHomeDir(home));
        lDialogManager::Init(nullptr, nullptr, nullptr);
        QLProfileManager::Init();
        QLProfileManager::SetActiveProfile(0);
    }
    void TearDown() override {
        QLProfileManager::Deinit();
        lDialogManager::Deinit();
    }
    QLSaveProfileData& played() { return *QLProfileManager::GetActiveProfile()->m_data; }
    // Returns void because the ASSERT macros need that, so the caller owns the bank and passes it
    // in.
    void load(PuzzleBank& bank, const std::vector<BankPuzzle>& puzzles) {
        ASSERT_TRUE(m_disc.write(kBank, qtools::writePuzzleBank(puzzles)));
        bank.Load(kBank);
        // Every record gets an index entry, even one that later fails to load; the last test
        // depends on this.
        ASSERT_EQ((int)puzzles.size(), bank.m_pairs.Size());
    }

    TempNand m_nand;
    FixtureDisc m_disc;
};

// Each case starts from a known played list and history, makes one deal with a fixed draw, then
// compares the id, the number of clearings and what is left in both records.
TEST_F(PuzzleChoiceTest, TheWalkTakesTheFirstUnplayedMatchFromItsStart) {
    struct Case {
        const char* name;
        std::vector<BankPuzzle> index;
        std::vector<int> playedIds;
        std::vector<int> recent;  // the history before, oldest first
        u32 draw;
        int difficulty;
        int language;
        int dealt;
        // How often the played marks had to be cleared before a match was free. A clearing leaves
        // recent puzzles marked but drops them from the history, so a second one can free them.
        int clearings;
        std::vector<int> playedAfter;  // of the matching ids
        std::vector<int> recentAfter;  // ids of the index still in the history
    };
    // Example with 60, 61 and 62 all played and 61 recent: the clearing frees 60 and 62, the walk
    // starts at position 1, passes 61 and deals 62. With only 75 matching and recent, the first
    // clearing just takes it out of the history and the second frees it.
    const Case cases[] = {
        {"a start of 0 walks from 1; played ones are passed",
         {entry(10, 1, 0), entry(11, 1, 0), entry(12, 1, 0), entry(13, 1, 0)}, {11}, {}, 0, 1, 0, 12, 0, {11, 12}, {12}},
        {"a start that computes to 0 reaches position 0 last",
         {entry(20, 1, 0), entry(21, 1, 0), entry(22, 1, 0)}, {21, 22}, {}, 0, 1, 0, 20, 0, {20, 21, 22}, {20}},
        {"the top draw starts at the last match", {entry(30, 1, 0), entry(31, 1, 0), entry(32, 1, 0)}, {}, {},
         0xFFFFFFFFu, 1, 0, 32, 0, {32}, {32}},
        {"another kind, difficulty or language does not match; any language does",
         {entry(40, 1, 0), entry(41, 1, 0, 'W'), entry(42, 2, 0), entry(43, 1, 5), entry(44, 1, -1)}, {}, {},
         0x80000000u, 1, 0, 44, 0, {44}, {44}},
        {"asked for language -1, only pairs for any language match",
         {entry(50, 1, 0), entry(51, 1, -1), entry(52, 1, 0)}, {}, {}, 0, 1, -1, 51, 0, {51}, {51}},
        {"all played: one clearing frees all but the recent ones, which leave the history",
         {entry(60, 1, 0), entry(61, 1, 0), entry(62, 1, 0)}, {60, 61, 62}, {61}, 0, 1, 0, 62, 1, {61, 62}, {62}},
        {"one match, played and recent: two clearings",
         {entry(70, 2, 0), entry(71, 2, 0), entry(72, 2, 0), entry(73, 2, 0), entry(74, 2, 0), entry(75, 1, 0),
          entry(76, 2, 0)},
         {75}, {75}, 0x12345678u, 1, 0, 75, 2, {75}, {75}},
        {"a one-entry index stays inside it", {entry(80, 1, 0)}, {}, {}, 0, 1, 0, 80, 0, {80}, {80}},
        {"a one-entry index, played", {entry(81, 1, 0)}, {81}, {}, 0xFFFFFFFFu, 1, 0, 81, 1, {81}, {81}},
        {"no match", {entry(90, 1, 0), entry(91, 3, 0)}, {}, {}, 0, 2, 0, -1, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLProfileManager::GetActiveProfile()->Clear();
        // The history is reached through the manager, so it is emptied by id and not left to the
        // profile's Clear(). The ids in the cases all lie below 100.
        for (int id = 0; id < 100; ++id) QLProfileManager::RemoveFromRecentUseHistory(id);
        for (int id : c.playedIds) QLSetPuzzleUsed(played(), id, true);
        for (int id : c.recent) QLProfileManager::AddToRecentUseHistory(id);
        FixedDraw draw;
        draw.m_draw = c.draw;
        PuzzleBank bank(draw);
        load(bank, c.index);

        // Started after the bank is loaded, so the text checked below belongs to the deal.
        ReportCapture log;
        EXPECT_EQ(c.dealt, bank.GetRandomPuzzleId(S, c.difficulty, c.language));
        EXPECT_EQ(c.clearings, count(log.text(), "All puzzles of this type are used, clearing list\n"));
        std::vector<int> playedAfter, recentAfter;
        // Goes through the whole index in order, so the expected lists must be in index order, and
        // a mark on an entry that does not match would show up as well.
        for (const BankPuzzle& p : c.index) {
            if (QLIsPuzzleUsed(played(), (int)p.id)) playedAfter.push_back((int)p.id);
            if (QLProfileManager::IsInRecentUseHistory((int)p.id)) recentAfter.push_back((int)p.id);
        }
        EXPECT_EQ(c.playedAfter, playedAfter);
        EXPECT_EQ(c.recentAfter, recentAfter);
        // A deal without a match gives -1 and has no chosen id to look for. The newline in the
        // searched text keeps 12 from matching a longer number such as 120.
        if (c.dealt >= 0) {
            EXPECT_NE(std::string::npos, log.text().find("Random puzzle chosen: " + std::to_string(c.dealt) + "\n"));
        }
    }
}

TEST_F(PuzzleChoiceTest, EveryPuzzleComesOncePerCycleAndTheRecentOnesLast) {
    // Twelve puzzles, two more than the history holds, dealt with the game's own generator
    // from the language's bank.
    std::vector<BankPuzzle> index;
    for (u32 id = 0; id < 12; ++id) index.push_back(entry(200 + id, 3, -1));
    // Differs in difficulty only, so it must be neither dealt nor marked during the cycle.
    index.push_back(entry(300, 2, -1));
    m_disc.addPuzzleBank(QL_LANGUAGE_FRENCH, index);
    QLProfileManager::SetLanguage(QL_LANGUAGE_FRENCH, false, true);
    PuzzleBank* bank = QLProfile::GetPuzzlebank();
    ASSERT_NE(nullptr, bank);
    // Seeded directly before the first deal, as in the replay below, so both runs draw the same
    // sequence.
    seedGameRandom(2024);

    std::vector<int> dealt;
    for (int n = 0; n < 12; ++n) dealt.push_back(bank->GetRandomPuzzleId(S, 3, QL_LANGUAGE_FRENCH));
    EXPECT_EQ(12u, std::set<int>(dealt.begin(), dealt.end()).size()) << "no puzzle twice in a cycle";
    EXPECT_FALSE(QLIsPuzzleUsed(played(), 300));

    // All played: only the two dealt before the ten recent ones come back first.
    ReportCapture log;
    // The history now holds dealt[2] to dealt[11], so the clearing frees just dealt[0] and
    // dealt[1].
    const int next = bank->GetRandomPuzzleId(S, 3, QL_LANGUAGE_FRENCH);
    EXPECT_EQ(1, count(log.text(), "clearing list"));
    EXPECT_TRUE(next == dealt[0] || next == dealt[1]) << next;
    // The ten recent puzzles are still marked as played, which leaves one candidate whatever the
    // draw.
    const int other = bank->GetRandomPuzzleId(S, 3, QL_LANGUAGE_FRENCH);
    EXPECT_EQ(next == dealt[0] ? dealt[1] : dealt[0], other);

    // The same seed deals the same puzzles.
    QLProfileManager::GetActiveProfile()->Clear();
    // The two extra deals are also ids from dealt, so this loop covers everything the test put in
    // the history.
    for (int id : dealt) QLProfileManager::RemoveFromRecentUseHistory(id);
    seedGameRandom(2024);
    std::vector<int> again;
    for (int n = 0; n < 12; ++n) again.push_back(bank->GetRandomPuzzleId(S, 3, QL_LANGUAGE_FRENCH));
    EXPECT_EQ(dealt, again);
}

TEST_F(PuzzleChoiceTest, SteppingWalksTheMatchesInIndexOrder) {
    FixedDraw draw;
    PuzzleBank bank(draw);
    // For Sudoku, difficulty 1, language 0 the matches are 7, 9 and 12 at positions 0, 1 and 2.
    // The others fail on difficulty (8), language (10) or kind (11).
    load(bank, {entry(7, 1, 0), entry(8, 2, 0), entry(9, 1, -1), entry(10, 1, 4), entry(11, 1, 0, 'W'), entry(12, 1, 0)});
    struct Case {
        // A position among the matches, neither an id nor a place in the whole index.
        int index;
        bool prev;
        // -2 means the step ran off either end, unlike the -1 of a deal without a match.
        int id;
        // Running off an end parks the position just outside, at 3 or -1, so a step the other way
        // returns to the last or first match.
        int indexAfter;
        const char* logged;
    };
    const Case cases[] = {
        {-1, false, 7, 0, "NEXT -1,4,1,0\n3 puzzles\n"},
        {0, false, 9, 1, ""},
        {1, false, 12, 2, ""},
        {2, false, -2, 3, ">=Size\n"},
        {3, true, 12, 2, "PREV 3,4,1,0\n"},
        {1, true, 7, 0, ""},
        {0, true, -2, -1, "<=0\n"},
        {9, true, 12, 2, ""},   // from past the end: the last
        {-7, false, 7, 0, ""},  // from before the start: the first
    };
    for (const Case& c : cases) {
        ReportCapture log;
        // The call writes the new position back through its argument, so it needs a copy that can
        // change.
        int index = c.index;
        EXPECT_EQ(c.id, bank.GetNextPrevPuzzleId(index, S, 1, 0, c.prev)) << c.index << (c.prev ? " prev" : " next");
        EXPECT_EQ(c.indexAfter, index) << c.index << (c.prev ? " prev" : " next");
        EXPECT_NE(std::string::npos, log.text().find(c.logged)) << c.index;
    }
    int index = -1;
    // With zero matches the first step from -1 is already past the end, and the position stops at
    // 0, the match count.
    EXPECT_EQ(-2, bank.GetNextPrevPuzzleId(index, PUZZLE_TYPE_FITWORD, 1, 0, false));
    EXPECT_EQ(0, index) << "no matches";
    EXPECT_EQ(0, QLProfileManager::GetActiveProfile()->m_data->puzzlesUsed[0]) << "nothing marked";
}

TEST_F(PuzzleChoiceTest, ADealtPuzzleIsLoadedAndOneThatDoesNotLoadStaysPlayed) {
    FixedDraw draw;
    PuzzleBank bank(draw);
    qtools::SudokuRecord broken = puzzlefixtures::sudoku(9, {0});
    broken.size = 7;  // no Sudoku the game plays
    // Cut to 7 x 7 = 49 cells to agree with the changed size, so the size itself is what keeps the
    // record from loading.
    broken.givens.resize(49);
    broken.solution.resize(49);
    // Each difficulty selects one outcome: 1 finds the good puzzle 5, 2 finds the broken 6, and 3
    // finds nothing.
    load(bank, {entry(5, 1, 0), {6, 0, 2, broken}});

    Puzzle* p = bank.GetRandomPuzzle(S, 1, 0);
    ASSERT_NE(nullptr, p);
    // The bank keeps the same pointer as its current puzzle, so the test does not delete it.
    EXPECT_EQ(p, bank.m_currentPuzzle);
    EXPECT_EQ(5, static_cast<SudokuPuzzle*>(p)->m_sudoku->puzzleID);

    // The id is chosen and marked before the record is loaded, so the failed load returns null
    // with the mark in place.
    EXPECT_EQ(nullptr, bank.GetRandomPuzzle(S, 2, 0));
    EXPECT_TRUE(QLIsPuzzleUsed(played(), 6));

    ReportCapture log;
    // Null again, but for another reason: no id was found, which the report tells apart from a
    // failed load.
    EXPECT_EQ(nullptr, bank.GetRandomPuzzle(S, 3, 0));
    EXPECT_NE(std::string::npos, log.text().find("Couldn't get a puzzle ID\n"));
}

} // namespace
