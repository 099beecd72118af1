// The Sudoku rules: pen entries with their effects and signals, pencil marks and the correct
// count, hints, allowances, the Fast and Fun deal, the Tournament countdown, the two restarts and
// the state block, including blocks that must be refused.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <set>
#include <string>
#include <vector>

#include "effect_recorder.h"
#include "game_random.h"
#include "puzzlerules_fixtures.h"
#include "qlgametypes.h"
#include "qlsudoku.h"

namespace {

using namespace Tarko_lib;
using Bytes = std::vector<u8>;
using Effects = std::vector<int>;
using puzzlefixtures::sudoku;

// Numbers by what they are for a cell.
constexpr int kRight = -1;
// Both markers are negative, so number() can tell them from the digits 1 to N and from 0, which
// pass through it untouched.
constexpr int kWrong = -2;

// Block 0 keeps only its givens 9, 18 and 19; two more cells are empty.
const std::vector<int> kBlanks9 = {0, 1, 2, 10, 11, 20, 40, 80};

// Turns a marker into the digit it means for this cell. The tables name roles rather than digits,
// so they hold for whatever solution the record has. The game must have been initialised first,
// because the answer comes from its solution.
int number(QLSudoku& game, int cell, int what) {
    if (what == kRight) return game.GetCorrectNumber(cell);
    // The next digit up, wrapping at N: in a 9 by 9 grid a solution of 4 gives 5 and a solution of
    // 9 gives 1. The result stays within 1 to N and never equals the solution.
    if (what == kWrong) return game.GetCorrectNumber(cell) % game.GetGridSize() + 1;
    return what;
}

// The saved block of a game, used as a fingerprint of its state: two equal blocks mean the same
// numbers, marks, locks, errors, clock and hints.
Bytes state(QLSudoku& game) {
    Bytes b = rulesfixtures::savedState(game);
    // A null buffer of size 0 asks for the size alone, and that answer has to match what a real
    // save writes.
    EXPECT_EQ(game.SavePuzzleState(nullptr, 0), (int)b.size());
    return b;
}

class SudokuTest : public ::testing::Test {
protected:
    // A game of the record in a mode, playing.
    void start(QLSudoku& game, const qtools::SudokuRecord& record, int mode, int difficulty = 0) {
        SudokuData data = shelf.sudoku(record, difficulty);
        game.Init(&data, mode);
        // Init leaves the state at 0 with the clock standing still; Play moves it to 1, which the
        // tables below expect for a game in progress.
        game.Play();
    }

    // A fixture member, so it outlives the games, which are locals of the test bodies.
    rulesfixtures::RecordShelf shelf;
};

// ---- Entries -----------------------------------------------------------------------------------

TEST_F(SudokuTest, PenEntries) {
    struct Entry {
        int cell, what;
    };
    // One entry with all it should lead to. The entries in before only prepare the grid, and what
    // they cause is not compared, apart from the errors and state they leave behind.
    struct Case {
        const char* name;
        int mode;
        std::vector<int> blanks;
        std::vector<Entry> before;
        Entry entry;
        int pen;  // what the cell then holds: 0, kRight or kWrong
        // The errors are the wrong numbers in the whole grid, so a wrong entry in before counts as
        // well. State 1 is a game being played and 4 a completed one.
        int errors, state;
        bool locked;
        Effects effects;
        std::string signals;
    };
    const int S = QL_GAMEMODE_SIMPLYPUZZLE, H = QL_GAMEMODE_HEADTOHEAD;
    // Outside head to head a right and a wrong entry sound the same (27) and neither locks the
    // cell. Head to head tells them apart by sound (16 and 17) and locks a right one, so repeating
    // it there does nothing instead of erasing it.
    const Case cases[] = {
        {"a given takes nothing", S, kBlanks9, {}, {9, kWrong}, kRight, 0, 1, true, {}, ""},
        {"right", S, kBlanks9, {}, {0, kRight}, kRight, 0, 1, false, {27}, "V"},
        {"wrong", S, kBlanks9, {{1, kWrong}}, {0, kWrong}, kWrong, 2, 1, false, {27}, "I"},
        {"the same number erases", S, kBlanks9, {{0, kWrong}}, {0, kWrong}, 0, 0, 1, false, {28}, ""},
        {"right over wrong", S, kBlanks9, {{0, kWrong}, {1, kWrong}}, {0, kRight}, kRight, 1, 1, false, {27}, "V"},
        {"completing", S, {40, 41}, {{41, kRight}}, {40, kRight}, kRight, 0, 4, false, {27}, "V"},
        {"completing over an erased error", S, {40}, {{40, kWrong}, {40, kWrong}}, {40, kRight}, kRight, 0, 4, false, {27}, "V"},
        {"head to head: right locks", H, kBlanks9, {}, {0, kRight}, kRight, 0, 1, true, {16}, "V"},
        {"head to head: wrong", H, kBlanks9, {}, {0, kWrong}, kWrong, 1, 1, false, {17}, "I"},
        {"head to head: a locked right entry stays", H, kBlanks9, {{0, kRight}}, {0, kRight}, kRight, 0, 1, true, {}, ""},
        // The completion is judged before the cell: the completing cell is not locked.
        {"head to head: completing", H, {40}, {}, {40, kRight}, kRight, 0, 4, false, {16}, "V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLSudoku game;
        start(game, sudoku(9, c.blanks), c.mode);
        rulesfixtures::EntrySignals signals(game);
        EffectRecorder recorder;
        for (const Entry& e : c.before) game.EnterPenNumber(e.cell, number(game, e.cell, e.what));
        // Forget the sounds and signals of the preparing entries, so that the comparisons below
        // see the tested entry alone.
        recorder.clear();
        signals.got.clear();

        game.EnterPenNumber(c.entry.cell, number(game, c.entry.cell, c.entry.what));
        EXPECT_EQ(c.pen == 0 ? 0 : number(game, c.entry.cell, c.pen), game.GetPenNumber(c.entry.cell));
        EXPECT_EQ(c.errors, game.GetNumErrors());
        EXPECT_EQ(c.state, game.GetState());
        EXPECT_EQ(c.locked, game.IsCellLocked(c.entry.cell));
        EXPECT_EQ(c.effects, recorder.ids());
        EXPECT_EQ(c.signals, signals.got) << "no game over from an entry";
    }
}

TEST_F(SudokuTest, PencilMarksAndTheCorrectCount) {
    QLSudoku game;
    start(game, sudoku(9, kBlanks9), QL_GAMEMODE_SIMPLYPUZZLE);
    EffectRecorder recorder;

    // Marks toggle, with the pad's down and up sounds; a given takes none.
    game.EnterPencilNumber(0, 3);
    game.EnterPencilNumber(0, 5);
    game.EnterPencilNumber(0, 5);
    game.EnterPencilNumber(9, 1);
    // Three effects for four calls: mark 3 set, mark 5 set, mark 5 taken away. The call on the
    // given cell 9 is silent.
    EXPECT_EQ((Effects{27, 27, 28}), recorder.ids());
    EXPECT_TRUE(game.GetPencilNumber(0, 3));
    EXPECT_FALSE(game.GetPencilNumber(0, 5));
    EXPECT_FALSE(game.GetPencilNumber(9, 1));

    // A pen number hides the marks without clearing them; erasing it shows them again.
    game.EnterPenNumber(0, game.GetCorrectNumber(0));
    EXPECT_FALSE(game.GetPencilNumber(0, 3));
    // The pen number is right, but mark 3 is still stored under it, and that keeps the cell out of
    // the count.
    EXPECT_EQ(0, game.GetNumCorrect()) << "a right cell with stored marks";
    // Entering the number the cell already holds erases it.
    game.EnterPenNumber(0, game.GetCorrectNumber(0));
    EXPECT_TRUE(game.GetPencilNumber(0, 3));

    // A mark on a cell holding a wrong number takes the number away and recounts the errors.
    game.EnterPenNumber(1, number(game, 1, kWrong));
    ASSERT_EQ(1, game.GetNumErrors());
    game.EnterPencilNumber(1, 2);
    EXPECT_EQ(0, game.GetPenNumber(1));
    EXPECT_EQ(0, game.GetNumErrors());

    // Only right, unlocked cells without marks count: not givens, not hinted cells.
    game.EnterPenNumber(2, game.GetCorrectNumber(2));
    game.EnterPenNumber(10, number(game, 10, kWrong));
    game.Hint(1, 11, 0);
    // Cell 2 alone counts: cell 0 is empty again, cell 1 lost its number to a mark, cell 10 is
    // wrong and cell 11 was filled by a hint and is locked.
    EXPECT_EQ(1, game.GetNumCorrect());
    // Mark 3 is still set on cell 0, so this call takes it away. With no marks left, the right
    // number entered next raises the count from 1 to 2.
    game.EnterPencilNumber(0, 3);
    game.EnterPenNumber(0, game.GetCorrectNumber(0));
    EXPECT_EQ(2, game.GetNumCorrect());
    // Cells 1, 20, 40 and 80 are still empty.
    EXPECT_FALSE(game.IsGridFull());
}

// ---- Hints -------------------------------------------------------------------------------------

TEST_F(SudokuTest, Hints) {
    struct Case {
        const char* name;
        int size;
        std::vector<int> blanks;
        std::vector<std::pair<int, int>> before;  // pen entries: cell, kRight or kWrong
        // Kind 1 works on a cell, kinds 0 and 2 on a block; the argument a kind does not use is -1
        // here.
        int kind, cell, block;
        // Empty when the hint finds nothing to do. Cells outside the set must keep both their
        // number and their lock.
        std::set<int> filled;  // the cells that take their solution and are locked
        int state;
        std::string signals;
    };
    // Blocks are numbered from left to right, then downwards. A 6 by 6 grid has three blocks side
    // by side, each two columns wide and three rows high, so block 3 starts at row 3 with cell 18
    // and also holds cell 31.
    const Case cases[] = {
        {"kind 1 on an empty cell", 9, kBlanks9, {}, 1, 0, -1, {0}, 1, "V"},
        {"kind 1 on a wrong cell", 9, kBlanks9, {{0, kWrong}}, 1, 0, -1, {0}, 1, "V"},
        {"kind 1 on a right cell changes nothing", 9, kBlanks9, {{0, kRight}}, 1, 0, -1, {}, 1, ""},
        {"kind 0 on a block with one cell to fix", 9, kBlanks9, {}, 0, -1, 4, {40}, 1, "V"},
        // Its first cell holds the player's number: it keeps it, unlocked.
        {"kind 0 on a finished block changes nothing", 9, {0, 40}, {{0, kRight}}, 0, -1, 0, {}, 1, ""},
        {"kind 2 fills every empty or wrong cell of the block", 9, kBlanks9, {{1, kWrong}}, 2, -1, 0,
         {0, 1, 2, 10, 11, 20}, 1, "VVVVVV"},
        {"kind 2 on a finished block changes nothing", 9, kBlanks9, {}, 2, -1, 1, {}, 1, ""},
        // Block 1 of a 6 by 6 grid is columns 2 and 3 of rows 0 to 2.
        {"kind 2 on a 6 by 6 block", 6, {2, 3, 8, 9, 14, 15, 4, 20, 35}, {}, 2, -1, 1, {2, 3, 8, 9, 14, 15}, 1, "VVVVVV"},
        {"kind 0 on the last 6 by 6 block", 6, {0, 35}, {}, 0, -1, 5, {35}, 1, "V"},
        {"a hint that completes the grid", 9, {40}, {}, 1, 40, -1, {40}, 4, "V"},
        {"a block hint that completes the grid", 6, {18, 31}, {}, 2, -1, 3, {18, 31}, 4, "VV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLSudoku game;
        // This mode and difficulty give at least one hint of each kind in both grid sizes, 7, 5, 3
        // for 9 by 9 and 3, 2, 1 for 6 by 6, so no case fails for want of a hint.
        start(game, sudoku(c.size, c.blanks), QL_GAMEMODE_QUICKBLAST, 1);
        for (auto [cell, what] : c.before) game.EnterPenNumber(cell, number(game, cell, what));
        const int cells = c.size * c.size;
        // Numbers and locks as they stand just before the hint, to show afterwards that the other
        // cells were left alone.
        std::vector<int> pens, locks;
        for (int i = 0; i < cells; ++i) {
            pens.push_back(game.GetPenNumber(i));
            locks.push_back(game.IsCellLocked(i));
        }
        // The value is copied out now, since the count behind the returned pointer is expected to
        // drop.
        const int left = game.GetHintsLeft()[c.kind];
        rulesfixtures::EntrySignals signals(game);
        EffectRecorder recorder;

        game.Hint(c.kind, c.cell, c.block);
        EXPECT_EQ(left - 1, game.GetHintsLeft()[c.kind]) << "spent whatever it did";
        for (int i = 0; i < cells; ++i) {
            if (c.filled.count(i)) {
                EXPECT_EQ(game.GetCorrectNumber(i), game.GetPenNumber(i)) << "cell " << i;
                EXPECT_TRUE(game.IsCellLocked(i)) << "cell " << i;
            } else {
                EXPECT_EQ(pens[(size_t)i], game.GetPenNumber(i)) << "cell " << i;
                EXPECT_EQ(locks[(size_t)i], game.IsCellLocked(i)) << "cell " << i;
            }
        }
        // One effect 27 for each filled cell, so a block hint that fills six cells sounds six
        // times and a hint with nothing to fill is silent.
        EXPECT_EQ(Effects(c.filled.size(), 27), recorder.ids());
        EXPECT_EQ(c.state, game.GetState());
        EXPECT_EQ(c.signals, signals.got);
        // Wrong entries occur only in cells that the hint corrects, so no error may remain in any
        // case.
        EXPECT_EQ(0, game.GetNumErrors());
    }
}

TEST_F(SudokuTest, AKindZeroHintDrawsAmongTheBlocksCellsToFix) {
    // Block 0's cells to fix, in row order: 0, 1, 2, 10, 11, 20 (1 wrong, the rest empty).
    const int toFix[] = {0, 1, 2, 10, 11, 20};
    std::set<int> chosen;
    for (u32 seed = 1; seed <= 12; ++seed) {
        QLSudoku game;
        start(game, sudoku(9, kBlanks9), QL_GAMEMODE_TOURNAMENT);
        game.EnterPenNumber(1, number(game, 1, kWrong));
        // Seeded after the deal and the entry and right before the hint, so that the hint's draw
        // is the first one this seed yields.
        seedGameRandom(seed);
        game.Hint(0, -1, 0);
        // A second generator with the same seed foretells that draw. The remainder by 6 indexes
        // the cells to fix in row order, so the test pins both the order of the candidates and the
        // use of a single draw to choose among them.
        const int expected = toFix[lmRandomMersenneTwister(seed).rand() % 6];
        chosen.insert(expected);
        for (int cell : toFix) {
            // The chosen cell becomes locked and the other five stay unlocked, the wrong cell 1
            // included unless it is the one drawn.
            EXPECT_EQ(cell == expected, game.IsCellLocked(cell)) << "seed " << seed << ", cell " << cell;
        }
        EXPECT_EQ(game.GetCorrectNumber(expected), game.GetPenNumber(expected));
    }
    // Guards the loop above: if all seeds led to the same cell, it would prove little about the
    // draw.
    EXPECT_GT(chosen.size(), 2u) << "the draw reaches several cells";
}

TEST_F(SudokuTest, AllowanceByModeDifficultyAndSize) {
    // What a game has left and what GetMaxHints reports are separate: Fast and Fun and head to
    // head start with no hints, yet the maximum asked for another mode still follows the grid's
    // size and difficulty.
    struct Case {
        int size, difficulty, mode;
        std::vector<int> left;  // hints left at the start, by kind
        std::vector<int> max0, max1;  // GetMaxHints with mode 0 and mode 1
    };
    // For 9 by 9, difficulties 0 and 1 share 7, 5, 3, difficulty 2 gives 5, 3, 1 and difficulty 3
    // gives 3, 2, 1.
    const Case cases[] = {
        {9, 0, QL_GAMEMODE_TOURNAMENT, {7, 5, 3}, {7, 5, 3}, {7, 5, 3}},
        {9, 1, QL_GAMEMODE_QUICKBLAST, {7, 5, 3}, {7, 5, 3}, {7, 5, 3}},
        {9, 2, QL_GAMEMODE_SIMPLYPUZZLE, {5, 3, 1}, {5, 3, 1}, {5, 3, 1}},
        {9, 3, QL_GAMEMODE_TOURNAMENT, {3, 2, 1}, {3, 2, 1}, {3, 2, 1}},
        {9, 0, QL_GAMEMODE_FASTANDFUN, {0, 0, 0}, {7, 5, 3}, {7, 5, 3}},
        {9, 2, QL_GAMEMODE_HEADTOHEAD, {0, 0, 0}, {5, 3, 1}, {5, 3, 1}},
        // A 6 by 6 grid takes row 3 whatever its difficulty.
        {6, 0, QL_GAMEMODE_TOURNAMENT, {3, 2, 1}, {3, 2, 1}, {3, 2, 1}},
        {6, 1, QL_GAMEMODE_QUICKBLAST, {3, 2, 1}, {3, 2, 1}, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " by " << c.size << ", difficulty " << c.difficulty << ", mode " << c.mode);
        QLSudoku game;
        start(game, sudoku(c.size, {0}), c.mode, c.difficulty);
        const int* left = game.GetHintsLeft();
        EXPECT_EQ(c.left, (std::vector<int>{left[0], left[1], left[2]}));
        for (int kind = 0; kind < 3; ++kind) {
            // The mode is an argument here and need not be the mode the game was started in.
            EXPECT_EQ(c.max0[(size_t)kind], game.GetMaxHints(QL_GAMEMODE_TOURNAMENT, kind));
            EXPECT_EQ(c.max1[(size_t)kind], game.GetMaxHints(QL_GAMEMODE_QUICKBLAST, kind));
        }
    }
}

// ---- Fast and Fun ------------------------------------------------------------------------------

// The cells the deal may blank: every third cell of the grid is a given of the record.
std::vector<int> everyThirdGiven() {
    std::vector<int> blanks;
    // Cells 0, 3, 6 and so on to 78 stay givens, 27 in all, which leaves 54 that may be blanked.
    for (int i = 0; i < 81; ++i)
        if (i % 3) blanks.push_back(i);
    return blanks;
}

TEST_F(SudokuTest, FastAndFunBlanksAtMostThreeCellsThatAreNoGivens) {
    const SudokuData data = shelf.sudoku(sudoku(9, everyThirdGiven()), 2);
    int dealtThree = 0;
    for (u32 seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // The deal draws its cells inside Init, so the seed has to be set before it.
        seedGameRandom(seed);
        QLSudoku game;
        game.Init(&data, QL_GAMEMODE_FASTANDFUN);
        int blanks = 0;
        for (int i = 0; i < 81; ++i) {
            // A dealt grid has two sorts of cell: a few blanks, unlocked for the player, and the
            // rest already filled with the solution and locked, though the record leaves many of
            // those empty.
            if (game.GetPenNumber(i) == 0) {
                ++blanks;
                EXPECT_FALSE(game.IsPrePlaced(i)) << "a given blanked: " << i;
                EXPECT_FALSE(game.IsCellLocked(i));
            } else {
                EXPECT_EQ(game.GetCorrectNumber(i), game.GetPenNumber(i));
                EXPECT_TRUE(game.IsCellLocked(i)) << i;
            }
        }
        // Not exactly three, since a pick that meets ten refusals in a row is given up.
        EXPECT_LE(blanks, 3);
        dealtThree += blanks == 3;
        const int* left = game.GetHintsLeft();
        EXPECT_EQ(0, left[0] + left[1] + left[2]);
        // The filled cells are right but locked, so the player starts with a count of zero.
        EXPECT_EQ(0, game.GetNumCorrect());
        EXPECT_EQ(0, game.GetState());
    }
    // Even the third pick is refused by at most 29 of the 81 cells, the 27 givens and two blanks,
    // so ten refusals in a row have a chance of roughly 3 in 100,000.
    EXPECT_GE(dealtThree, 12) << "two thirds of the cells may be blanked: three nearly always are";
}

TEST_F(SudokuTest, FastAndFunGivesUpAPickAfterTenRefusedDraws) {
    // Only cell 40 is no given. Each of the three picks draws until it finds a cell it may blank,
    // ten times at most; once 40 is blank, nothing else may be.
    const SudokuData data = shelf.sudoku(sudoku(9, {40}), 0);
    int blanked = 0;
    for (u32 seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // Replays the deal's draws outside the game. With the same seed it yields the same
        // numbers, so the test can work out beforehand whether and when cell 40 comes up.
        lmRandomMersenneTwister draws(seed);
        int hit = -1;  // the draw that finds cell 40
        // Three picks of ten draws each make 30 the most the deal can use.
        for (int d = 0; d < 30 && hit < 0; ++d) {
            if (draws.rand() % 81 == 40) hit = d;
        }
        // Draws made: up to the hit, then ten for each pick after the one that hit.
        const int made = hit < 0 ? 30 : hit + 1 + 10 * (2 - hit / 10);
        // Example for made: a hit at index 14 is the fifth draw of the second pick. That gives 15
        // draws up to the hit and ten for the third pick, 25 in all. This generator is moved on by
        // that many draws to stand where the game's should.
        lmRandomMersenneTwister after(seed);
        for (int d = 0; d < made; ++d) after.rand();

        seedGameRandom(seed);
        QLSudoku game;
        game.Init(&data, QL_GAMEMODE_FASTANDFUN);
        // Without a hit the cell keeps its solution, and the deal ends with no blank at all.
        EXPECT_EQ(hit < 0 ? game.GetCorrectNumber(40) : 0, game.GetPenNumber(40));
        // The next values agree only if both generators have moved equally far, so this checks the
        // number of draws, not just the grid they led to.
        EXPECT_EQ(after.randU32(), QLProfile::GetRandomGen().randU32()) << made << " draws";
        for (int i = 0; i < 81; ++i) {
            if (i == 40) continue;
            EXPECT_NE(0, game.GetPenNumber(i));
        }
        blanked += hit >= 0;
    }
    // Both outcomes must occur among the seeds, or one branch would go untested. Thirty draws find
    // one cell in 81 about 31 times in 100, which makes some 12 hits in 40 seeds.
    EXPECT_GT(blanked, 0);
    EXPECT_LT(blanked, 40);
}

// ---- The countdown -----------------------------------------------------------------------------

class SudokuCountdownTest : public SudokuTest {
protected:
    // The beats (effect, tick) of a game of mode playing ticks of 1/60 s.
    std::vector<std::pair<int, int>> beats(int mode, int ticks) {
        QLSudoku game;
        start(game, sudoku(9, kBlanks9), mode);
        std::vector<std::pair<int, int>> heard;
        EffectRecorder recorder;
        for (int t = 1; t <= ticks; ++t) {
            // Small steps let each beat be placed to within a tick; a single long tick would merge
            // them.
            game.Tick(1.0f / 60.0f);
            for (int id : recorder.ids()) heard.push_back({id, t});
            // Cleared after each tick, so that an effect is listed once, under the tick that
            // caused it.
            recorder.clear();
        }
        return heard;
    }

    // Supplies the tournament slot, that is its puzzle kind and its target in seconds, and the
    // debug key that the games in these tests look at.
    rulesfixtures::ActiveProfile profile;
};

TEST_F(SudokuCountdownTest, BeatsThroughTheLastThirtySecondsOfTheTargetThenExpiresOnce) {
    profile.tournamentSlot(QL_PUZZLE_SUDOKU, 40.0f);
    // Ten seconds beyond the target of 40, so a second expiry or a late beat would show up.
    const auto heard = beats(QL_GAMEMODE_TOURNAMENT, 50 * 60);
    // Stops the test here if too little was heard, because the checks below index the first and
    // last entries.
    ASSERT_GE(heard.size(), 30u);
    // The first beat comes once the clock passes 10 s.
    EXPECT_EQ(37, heard[0].first);
    // With a target of 40 s the last thirty seconds begin at 10 s, which is tick 600, and the
    // clock has passed it at tick 601. One tick of slack allows for rounding, since 1/60 is not
    // exact in a float.
    EXPECT_NEAR(601, heard[0].second, 1);
    for (size_t i = 1; i + 1 < heard.size(); ++i) {
        // The two sounds take turns, beginning with 37, so 38 falls on the odd positions. The last
        // entry is left out, being the expiry.
        EXPECT_EQ(i % 2 ? 38 : 37, heard[i].first) << "beat " << i;
        EXPECT_NEAR(60, heard[i].second - heard[i - 1].second, 1) << "beat " << i;
    }
    EXPECT_EQ(36, heard.back().first);
    EXPECT_NEAR(40 * 60, heard.back().second, 1);
    // One beat for each second from 10 to 39, without the expiry sound 36.
    EXPECT_NEAR(30u, heard.size() - 1, 1) << "beats";
}

TEST_F(SudokuCountdownTest, RunsOnlyInTheTournamentForASudokuSlot) {
    profile.tournamentSlot(QL_PUZZLE_WORDSEARCH, 40.0f);
    EXPECT_TRUE(beats(QL_GAMEMODE_TOURNAMENT, 45 * 60).empty()) << "the slot is a Wordsearch";
    // The slot now fits, which leaves the mode as the only reason for silence.
    profile.tournamentSlot(QL_PUZZLE_SUDOKU, 40.0f);
    EXPECT_TRUE(beats(QL_GAMEMODE_SIMPLYPUZZLE, 45 * 60).empty()) << "not the Tournament";
}

TEST_F(SudokuCountdownTest, ARestartBeginsWithATickAndRestartsTheClockOnlyWhenAsked) {
    profile.tournamentSlot(QL_PUZZLE_SUDOKU, 12.0f);
    QLSudoku game;
    start(game, sudoku(9, kBlanks9), QL_GAMEMODE_TOURNAMENT);
    EffectRecorder recorder;
    game.Tick(10.5f);
    // The clock jumps past 10 s with 1.5 s left of the 12, and one tick gives one beat however
    // much time it covers.
    EXPECT_EQ((Effects{37}), recorder.ids());

    game.Reset(false);
    EXPECT_EQ(10.5f, game.GetTime());
    game.Tick(0.1f);
    // Only 0.1 s has gone by since the last beat, so the restart made the next one due at once,
    // and it is 37 again rather than 38. The recorder is not cleared in this part, so each list
    // holds all the effects so far.
    EXPECT_EQ((Effects{37, 37}), recorder.ids()) << "the first beat after a restart is a tick";
    game.Tick(0.5f);
    EXPECT_EQ((Effects{37, 37}), recorder.ids()) << "within the second";
    // The clock goes from 11.1 to 12.1 s and passes the target, so the expiry sounds in place of a
    // beat.
    game.Tick(1.0f);
    EXPECT_EQ((Effects{37, 37, 36}), recorder.ids());
    game.Tick(1.0f);
    EXPECT_EQ((Effects{37, 37, 36}), recorder.ids()) << "expired once";

    recorder.clear();
    game.Reset(true);
    EXPECT_EQ(0.0f, game.GetTime());
    // The tick runs from 0 straight past the target, so only the expiry is heard. That it sounds
    // again shows that restarting the clock also undoes the earlier expiry.
    game.Tick(12.5f);
    EXPECT_EQ((Effects{36}), recorder.ids()) << "a restarted clock has its target again";
}

TEST_F(SudokuCountdownTest, TheClockRunsOnlyWhilePlayingAndTheDebugKeyCompletes) {
    SudokuData data = shelf.sudoku(sudoku(9, kBlanks9));
    QLSudoku game;
    game.Init(&data, QL_GAMEMODE_SIMPLYPUZZLE);
    // Held from before Play, to show that the key has no effect until the game is being played.
    profile.holdDebugKey();
    rulesfixtures::EntrySignals signals(game);
    game.Tick(1.0f);
    EXPECT_EQ(0.0f, game.GetTime()) << "not started";
    EXPECT_EQ(0, game.GetState());
    game.Play();
    game.Tick(1.0f);
    EXPECT_EQ(1.0f, game.GetTime());
    EXPECT_EQ(4, game.GetState());
    // G is sent once, and without V or I, because no number was entered.
    EXPECT_EQ("G", signals.got);
    EXPECT_EQ(0, game.GetPenNumber(0)) << "the grid stays as it was";
    // The key is still held, but a completed game no longer ticks: the clock stays at 1 s.
    game.Tick(1.0f);
    EXPECT_EQ(1.0f, game.GetTime()) << "complete";
}

// ---- Restarts ----------------------------------------------------------------------------------

TEST_F(SudokuTest, ARestartKeepsTheLocksAndHintsWhileADealStartsAfresh) {
    QLSudoku game;
    start(game, sudoku(9, kBlanks9), QL_GAMEMODE_QUICKBLAST);
    // Fills and locks cell 0 and takes the kind 1 count from 5 to 4. Cell 0 is the one that the
    // two restarts below treat differently.
    game.Hint(1, 0, -1);
    game.EnterPenNumber(1, number(game, 1, kWrong));
    game.EnterPenNumber(2, number(game, 2, kRight));
    game.EnterPencilNumber(10, 4);
    game.Tick(3.0f);

    // Locked cells survive this restart while the player's own numbers go, right or wrong, and the
    // marks with them. False keeps the clock; the spent hint is not given back.
    game.Reset(false);
    EXPECT_EQ(game.GetCorrectNumber(0), game.GetPenNumber(0)) << "a hinted cell is locked";
    EXPECT_EQ(0, game.GetPenNumber(1));
    EXPECT_EQ(0, game.GetPenNumber(2));
    EXPECT_FALSE(game.GetPencilNumber(10, 4));
    EXPECT_EQ(0, game.GetNumErrors());
    EXPECT_EQ(3.0f, game.GetTime());
    EXPECT_EQ(4, game.GetHintsLeft()[1]);
    EXPECT_EQ(1, game.GetState());

    // This one undoes the hint as well: cell 0 is empty and unlocked, the allowance is full again,
    // the clock is at zero and the state is 0, so Play is needed before the clock runs.
    game.ResetPuzzle();
    EXPECT_EQ(0, game.GetPenNumber(0));
    EXPECT_FALSE(game.IsCellLocked(0));
    EXPECT_EQ(0.0f, game.GetTime());
    EXPECT_EQ(5, game.GetHintsLeft()[1]);
    EXPECT_EQ(0, game.GetState());
}

TEST_F(SudokuTest, RemovingErrorsEmptiesOnlyWrongCells) {
    QLSudoku game;
    start(game, sudoku(9, kBlanks9), QL_GAMEMODE_SIMPLYPUZZLE);
    game.EnterPenNumber(0, number(game, 0, kWrong));
    game.EnterPenNumber(1, number(game, 1, kRight));
    game.EnterPencilNumber(2, 7);
    // Takes out the wrong number in cell 0 and leaves the right one in cell 1 and the mark in cell
    // 2.
    game.RemoveErrors();
    EXPECT_EQ(0, game.GetPenNumber(0));
    EXPECT_EQ(game.GetCorrectNumber(1), game.GetPenNumber(1));
    EXPECT_EQ(0, game.GetNumErrors());
    EXPECT_TRUE(game.GetPencilNumber(2, 7));
    game.ClearPencilNumbers();
    EXPECT_FALSE(game.GetPencilNumber(2, 7));
}

// ---- The state block ---------------------------------------------------------------------------

TEST_F(SudokuTest, StateSizesAndShortBuffers) {
    QLSudoku nine, six;
    start(nine, sudoku(9, kBlanks9), QL_GAMEMODE_TOURNAMENT);
    start(six, sudoku(6, {0, 7}), QL_GAMEMODE_TOURNAMENT);
    // Two cells share a pen byte and three cells share a four-byte word of marks and locks. For 81
    // cells that is 41 + 108 bytes, for 36 cells 18 + 48. Each adds 8 more: one for errors, four
    // for the clock and three for the hints.
    EXPECT_EQ(157, nine.SavePuzzleState(nullptr, 0));
    EXPECT_EQ(74, six.SavePuzzleState(nullptr, 0));

    // A filler value that makes any stray write visible.
    Bytes buffer(210, 0xEE);
    EXPECT_EQ(0, nine.SavePuzzleState(buffer.data(), 156));
    // Null asks for the size only together with size 0; with a size that would be enough it is
    // refused.
    EXPECT_EQ(0, nine.SavePuzzleState(nullptr, 157));
    EXPECT_EQ(Bytes(210, 0xEE), buffer) << "nothing written";
    EXPECT_EQ(157, nine.SavePuzzleState(buffer.data(), 210));
    EXPECT_EQ(Bytes(53, 0xEE), Bytes(buffer.begin() + 157, buffer.end())) << "the tail stays as it was";

    six.EnterPenNumber(0, number(six, 0, kWrong));
    const Bytes before = state(six);
    Bytes saved = state(six);
    // Alters the numbers of cells 0 and 1, so a load that copied anything before refusing the
    // short length would change the saved state compared below.
    saved[0] = 0x10;
    EXPECT_EQ(0, six.LoadPuzzleState(saved.data(), 73));
    EXPECT_EQ(before, state(six));
    EXPECT_EQ(1, six.GetNumErrors());
}

TEST_F(SudokuTest, GoldenBytes) {
    QLSudoku game;
    start(game, sudoku(9, kBlanks9), QL_GAMEMODE_SIMPLYPUZZLE, 1);
    // Marks {1, 9}, {9}, {1} on cells 0, 1, 2; cells 0 and 2 then hinted, so locked.
    game.EnterPencilNumber(0, 1);
    game.EnterPencilNumber(0, 9);
    game.EnterPencilNumber(1, 9);
    game.EnterPencilNumber(2, 1);
    game.Hint(1, 0, -1);
    game.Hint(1, 2, -1);
    game.EnterPenNumber(10, number(game, 10, kWrong));
    game.Tick(12.5f);

    const Bytes b = state(game);
    ASSERT_EQ(157u, b.size());
    // Row 0 of the solution is 1 to 9: cells 0 to 3 hold 1 (hinted), nothing, 3 (hinted) and the
    // given 4; cells 8 and 9 the givens 9 and 4; cell 80, empty, is alone in the last byte.
    EXPECT_EQ((Bytes{0x10, 0x34}), Bytes(b.begin(), b.begin() + 2));
    // The even cell takes the upper half of a byte, the odd cell the lower half.
    EXPECT_EQ(0x94, b[4]);
    EXPECT_EQ(0x00, b[40]);
    // Read as one word, highest byte first: bits 31 and 23 are marks 9 and 1 of cell 0, bit 22 is
    // mark 9 of cell 1 and bit 4 is mark 1 of cell 2. The lowest three bits are locks, cell 0 in
    // bit 2 and cell 2 in bit 0. The hinted cells keep their marks under the number.
    EXPECT_EQ((Bytes{0x80, 0xC0, 0x00, 0x15}), Bytes(b.begin() + 41, b.begin() + 45));
    EXPECT_EQ((Bytes{0x00, 0x00, 0x00, 0x07}), Bytes(b.begin() + 45, b.begin() + 49)) << "three givens, no marks";
    EXPECT_EQ(1, b[149]) << "errors";
    // The clock as a 32-bit float, highest byte first: 12.5 is 0x41480000.
    EXPECT_EQ((Bytes{0x41, 0x48, 0x00, 0x00}), Bytes(b.begin() + 150, b.begin() + 154));
    // The game began with 7, 3 less nothing for kinds 0 and 2, and two of the five kind 1 hints
    // were used.
    EXPECT_EQ((Bytes{7, 3, 3}), Bytes(b.begin() + 154, b.end())) << "hints left";
}

TEST_F(SudokuTest, StateRoundTrips) {
    // No givens: every cell takes every mark, some a pen number, some a hint.
    std::vector<int> all;
    for (int i = 0; i < 81; ++i) all.push_back(i);
    QLSudoku game;
    start(game, sudoku(9, all), QL_GAMEMODE_TOURNAMENT, 2);
    for (int cell = 0; cell < 81; ++cell)
        for (int mark = 1; mark <= 9; ++mark) game.EnterPencilNumber(cell, mark);
    game.EnterPenNumber(5, number(game, 5, kWrong));
    game.EnterPenNumber(6, number(game, 6, kRight));
    // Uses up the one kind 2 hint of difficulty 2 and locks the nine cells of block 8, so the
    // block also carries a count of zero.
    game.Hint(2, -1, 8);
    // 77.25 is exact in a float, so the loaded clock can be compared for equality.
    game.Tick(77.25f);
    const Bytes saved = state(game);

    Bytes again = saved;
    for (int round = 0; round < 3; ++round) {
        // A fresh game of the same record each round, so what it holds afterwards can only have
        // come from the block.
        QLSudoku loaded;
        start(loaded, sudoku(9, all), QL_GAMEMODE_TOURNAMENT, 2);
        ASSERT_EQ(1, loaded.LoadPuzzleState(again.data(), (int)again.size()));
        for (int cell = 0; cell < 81; ++cell) {
            ASSERT_EQ(game.GetPenNumber(cell), loaded.GetPenNumber(cell)) << cell;
            ASSERT_EQ(game.IsCellLocked(cell), loaded.IsCellLocked(cell)) << cell;
            // A pen number hides the marks below it, so they cannot be asked for here; the
            // comparison of the bytes further down covers them.
            if (game.GetPenNumber(cell) != 0) continue;
            for (int mark = 1; mark <= 9; ++mark) ASSERT_TRUE(loaded.GetPencilNumber(cell, mark)) << cell << ":" << mark;
        }
        EXPECT_EQ(game.GetNumErrors(), loaded.GetNumErrors());
        EXPECT_EQ(77.25f, loaded.GetTime());
        EXPECT_EQ(game.GetHintsLeft()[2], loaded.GetHintsLeft()[2]);
        EXPECT_EQ(1, loaded.GetState()) << "the state is not part of the block";
        // The next round loads what this one saved, so a small change in any pass would show
        // against the first block.
        again = state(loaded);
        EXPECT_EQ(saved, again) << "round " << round;
    }

    // A 6 by 6 grid too.
    QLSudoku six;
    start(six, sudoku(6, {0, 1, 2, 3, 20, 35}), QL_GAMEMODE_SIMPLYPUZZLE);
    for (int mark = 1; mark <= 6; ++mark) six.EnterPencilNumber(35, mark);
    six.EnterPenNumber(0, number(six, 0, kWrong));
    six.Hint(1, 20, -1);
    const Bytes small = state(six);
    QLSudoku sixAgain;
    start(sixAgain, sudoku(6, {0, 1, 2, 3, 20, 35}), QL_GAMEMODE_SIMPLYPUZZLE);
    ASSERT_EQ(1, sixAgain.LoadPuzzleState(small.data(), (int)small.size()));
    EXPECT_EQ(small, state(sixAgain));
}

TEST_F(SudokuTest, HostileBlocksAreRefusedWhole) {
    // 6 by 6: 74 bytes, pen bytes 0-17, mark words 18-65 (the locks of word k in byte 21 + 4k),
    // errors 66, time 67-70, hints 71-73. Cells 0, 1 and 7 are empty, the rest givens; the game
    // has a wrong 3 in cell 1 and a mark in cell 0.
    struct Case {
        const char* name;
        // Damages a block in place. A lambda without captures converts to this plain function
        // pointer.
        void (*spoil)(Bytes&);
    };
    // Each case starts from a valid block that begins 03 34 56 30. So 0x73 puts a 7 in cell 0 of a
    // grid whose digits end at 6, and 0x44 turns the given 3 of cell 2 into a 4. The hint limits
    // are 3, 2 and 1, so 3 is too many for kind 1. The last two clocks are finite numbers and must
    // be refused for their size alone.
    const Case cases[] = {
        {"a digit above N in an empty cell", [](Bytes& b) { b[0] = 0x73; }},
        {"a nibble of 15", [](Bytes& b) { b[0] = 0xF3; }},
        {"a given changed", [](Bytes& b) { b[1] = 0x44; }},
        {"a given emptied", [](Bytes& b) { b[1] = 0x04; }},
        {"a given unlocked", [](Bytes& b) { b[21] &= (u8)~1; }},
        {"an empty cell locked", [](Bytes& b) { b[21] |= 4; }},
        {"a locked cell holding a wrong number",
         [](Bytes& b) {
             b[3] = 0x31;  // cell 7 (solution 4) holds 1
             // Word 2 holds cells 6 to 8 and has its locks in byte 29, with the middle cell in bit
             // 1. The lock is what makes the block invalid, since an unlocked wrong number, like
             // the one in cell 1, is allowed.
             b[29] |= 2;
         }},
        {"a clock that is no number", [](Bytes& b) { b[67] = 0x7F, b[68] = 0xC0, b[69] = 0, b[70] = 0; }},
        {"an endless clock", [](Bytes& b) { b[67] = 0x7F, b[68] = 0x80, b[69] = 0, b[70] = 0; }},
        {"a clock below zero", [](Bytes& b) { b[67] = 0xBF, b[68] = 0x80, b[69] = 0, b[70] = 0; }},
        {"a clock of 1e30 s", [](Bytes& b) { b[67] = 0x71, b[68] = 0x49, b[69] = 0xF2, b[70] = 0xCA; }},
        {"a clock of 2e7 s", [](Bytes& b) { b[67] = 0x4B, b[68] = 0x98, b[69] = 0x96, b[70] = 0x80; }},
        {"more errors than cells", [](Bytes& b) { b[66] = 37; }},
        {"more hints than the puzzle began with", [](Bytes& b) { b[72] = 3; }},
        {"255 hints", [](Bytes& b) { b[73] = 255; }},
    };
    const std::vector<int> blanks = {0, 1, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLSudoku game;
        start(game, sudoku(6, blanks), QL_GAMEMODE_TOURNAMENT);
        game.EnterPenNumber(1, number(game, 1, kWrong));
        game.EnterPencilNumber(0, 2);
        game.Tick(4.0f);
        const Bytes before = state(game);
        // Confirms the bytes that the cases build on: cell 0 empty, a wrong 3 in cell 1, the
        // givens 3 to 6, then the given 3 of cell 6 and the empty cell 7.
        ASSERT_EQ((Bytes{0x03, 0x34, 0x56, 0x30}), Bytes(before.begin(), before.begin() + 4));
        Bytes block = before;
        c.spoil(block);
        // Makes sure that the case really changed something; an undamaged block would load.
        ASSERT_NE(before, block);
        EXPECT_EQ(0, game.LoadPuzzleState(block.data(), (int)block.size()));
        EXPECT_EQ(before, state(game)) << "the game is unchanged";
    }
}

TEST_F(SudokuTest, MarksThatAreNoMarksOfTheGridAreDropped) {
    QLSudoku game;
    start(game, sudoku(6, {0, 1, 2}), QL_GAMEMODE_TOURNAMENT);
    game.EnterPencilNumber(0, 6);
    game.EnterPencilNumber(1, 1);
    Bytes block = state(game);
    // Cell 0: marks 7 to 9 (bits 29-31) and mark 6 (bit 28); cell 1: bit 0 of its field
    // (bit 13) and mark 1 (bit 14); cell 2: marks 0 and 9 (bits 3 and 12).
    const u32 word = 0xF0000000u | 1u << 13 | 1u << 14 | 1u << 3 | 1u << 12;
    // Writes the word highest byte first over bytes 18 to 21, which belong to cells 0 to 2. Its
    // three lock bits are zero, as they must be for these empty cells.
    for (int i = 0; i < 4; ++i) block[(size_t)(18 + i)] = (u8)(word >> (24 - 8 * i));
    // Unlike a bad number or lock, a mark outside 1 to N does not refuse the block: it loads, and
    // only the marks that fit are kept.
    ASSERT_EQ(1, game.LoadPuzzleState(block.data(), (int)block.size()));
    for (int mark = 1; mark <= 9; ++mark) {
        EXPECT_EQ(mark == 6, game.GetPencilNumber(0, mark)) << mark;
        EXPECT_EQ(mark == 1, game.GetPencilNumber(1, mark)) << mark;
        EXPECT_FALSE(game.GetPencilNumber(2, mark)) << mark;
    }
    EXPECT_FALSE(game.GetPencilNumber(1, 0));
    EXPECT_FALSE(game.GetPencilNumber(2, 0));
    const Bytes clean = state(game);
    // Bit 28 for mark 6 of cell 0 and bit 14 for mark 1 of cell 1 give 0x10004000, so the dropped
    // marks are gone from the next save and not merely hidden from the getter.
    EXPECT_EQ((Bytes{0x10, 0x00, 0x40, 0x00}), Bytes(clean.begin() + 18, clean.begin() + 22));
}

// The puzzle screens show a clock in whole seconds up to 99:59:59, whatever the float holds.
TEST(PuzzleClock, ShownInWholeSecondsUpToNinetyNineHours) {
    // Fractions are cut off, not rounded, so 59.9 shows 59. The limit is 99 * 3600 + 59 * 60 + 59
    // = 359999. Negative values and NaN show 0; NaN needs care because it fails every ordered
    // comparison and has no defined conversion to int.
    const struct {
        float seconds;
        int shown;
    } cases[] = {
        {0.0f, 0},        {59.9f, 59},     {3600.5f, 3600},   {359999.0f, 359999},  {360000.0f, 359999},
        {1e30f, 359999},  {INFINITY, 359999}, {-5.0f, 0},     {NAN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown, QLClockDisplaySeconds(c.seconds)) << c.seconds;
}

} // namespace
