// The Wordsearch rules: the snapped selection, matching either way round, hints, allowances, the
// Fast and Fun deal, the Tournament countdown, the restart and the state block, including blocks
// that must be refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "effect_recorder.h"
#include "game_random.h"
#include "puzzlerules_fixtures.h"
#include "qlgametypes.h"
#include "qlwordsearch.h"

namespace {

using namespace Tarko_lib;
using Bytes = std::vector<u8>;
using Effects = std::vector<int>;
using rulesfixtures::sharedStart;
using rulesfixtures::wordPerRow;

constexpr int PRESS = QLWordsearch::MOUSE_PRESS;
constexpr int HELD = QLWordsearch::MOUSE_HELD;
constexpr int RELEASE = QLWordsearch::MOUSE_RELEASE;

// One GridClick call, in cells and not pixels. With inGrid false the position should not matter,
// which is why some cases pass 9, 9 on a grid that small.
struct Click {
    bool inGrid;
    int x, y, state;
};

// A whole drag on the grid from one cell to another, released there.
void select(QLWordsearch& game, int from, int to) {
    // Cells are numbered row by row, so with 4 columns cell 8 is x 0, y 2. Equal ends make a
    // selection of one cell.
    const int cols = game.GetNumCols();
    game.GridClick(true, from % cols, from / cols, PRESS);
    game.GridClick(true, to % cols, to / cols, HELD);
    game.GridClick(true, to % cols, to / cols, RELEASE);
}

// The indices come out in ascending order, so a test can compare them with a plain list.
std::vector<int> found(const QLWordsearch& game) {
    std::vector<int> words;
    for (int i = 0; i < game.GetNumWords(); ++i)
        if (game.IsWordFound(i)) words.push_back(i);
    return words;
}

// Also checks that the size reported for a null buffer is the number of bytes really saved, so
// every test that takes a block covers the size query too.
Bytes state(QLWordsearch& game) {
    Bytes b = rulesfixtures::savedState(game);
    EXPECT_EQ(game.SavePuzzleState(nullptr, 0), (int)b.size());
    return b;
}

class WordsearchTest : public ::testing::Test {
protected:
    // SetPuzzle leaves the game in state 0 and Play moves it to 1. The clock stands still until
    // then, so tests of ticking need both calls in this order.
    void start(QLWordsearch& game, const qtools::WordsearchRecord& record, int mode, int difficulty = 0) {
        // This local is gone when start returns while the game plays on, so SetPuzzle must not
        // keep its address.
        WordsearchData data = shelf.wordsearch(record, difficulty);
        game.SetPuzzle(&data, mode);
        game.Play();
    }

    // A fixture member outlives the games, which are locals of the test bodies.
    rulesfixtures::RecordShelf shelf;
};

// ---- Selection ---------------------------------------------------------------------------------

TEST_F(WordsearchTest, TheDragSnapsToARowAColumnOrADiagonal) {
    struct Case {
        const char* name;
        std::vector<Click> clicks;
        int x, y;  // where the selection then ends; -1 none
        Effects effects;
    };
    // The smaller offset over the larger decides. From 2,2 to 6,3 it is 1/4, still a row; 7 by 2
    // is above that, so a diagonal of length 7. Upright, 1 by 3 is already a column, but 1 by 2 is
    // not: from 6,1 to 7,3 the diagonal would end at 8,3, off the grid, so the end stays at 6,3.
    // Effect 25 sounds for the press and for each change of the end.
    const Case cases[] = {
        {"one in four is still a row", {{true, 2, 2, PRESS}, {true, 6, 3, HELD}}, 6, 2, {25, 25}},
        {"three in one is already a column", {{true, 2, 2, PRESS}, {true, 3, 5, HELD}}, 2, 5, {25, 25}},
        {"between them the diagonal, as long as the longer side", {{true, 2, 2, PRESS}, {true, 4, 5, HELD}}, 5, 5, {25, 25}},
        {"just above one in four", {{true, 0, 0, PRESS}, {true, 7, 2, HELD}}, 7, 7, {25, 25}},
        {"up and to the left", {{true, 5, 5, PRESS}, {true, 3, 2, HELD}}, 2, 2, {25, 25}},
        {"leftwards along the row", {{true, 5, 5, PRESS}, {true, 1, 4, HELD}}, 1, 5, {25, 25}},
        {"a true diagonal", {{true, 1, 6, PRESS}, {true, 6, 1, HELD}}, 6, 1, {25, 25}},
        {"the same end sounds once", {{true, 2, 2, PRESS}, {true, 6, 3, HELD}, {true, 6, 2, HELD}}, 6, 2, {25, 25}},
        {"a diagonal off the grid keeps the end silently",
         {{true, 6, 1, PRESS}, {true, 6, 3, HELD}, {true, 7, 3, HELD}}, 6, 3, {25, 25}},
        {"back onto the start", {{true, 2, 2, PRESS}, {true, 5, 2, HELD}, {true, 2, 2, HELD}}, 2, 2, {25, 25}},
        {"no drag without a press", {{true, 3, 3, HELD}}, -1, -1, {}},
        {"a column past the grid is no cell", {{true, 8, 0, PRESS}, {true, -1, 2, PRESS}}, -1, -1, {}},
        {"off the grid only a release counts", {{true, 2, 2, PRESS}, {false, 6, 3, HELD}}, 2, 2, {25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLWordsearch game;
        start(game, wordPerRow(8, 8, 8), QL_GAMEMODE_SIMPLYPUZZLE);
        // Created after the start, so only the clicks are heard.
        EffectRecorder recorder;
        for (const Click& k : c.clicks) game.GridClick(k.inGrid, k.x, k.y, k.state);
        // No case releases the button, so the selection can still be read. The end 6,2 is cell 2 *
        // 8 + 6 = 22.
        EXPECT_EQ(c.x < 0 ? -1 : c.y * 8 + c.x, game.GetCurrentSelection());
        EXPECT_EQ(c.effects, recorder.ids());
    }
}

TEST_F(WordsearchTest, FinishedSelectionsMatchEveryWordEitherWayRound) {
    // DOG runs from cell 0 to 2, DIG from cell 0 to 8.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> before;  // selections made first
        std::vector<Click> clicks;                // the selection judged
        std::vector<int> found;
        int errors, state;
        std::string signals;
        Effects effects;  // of the release
    };
    auto drag = [](int from, int to) {
        return std::vector<Click>{{true, from % 4, from / 4, PRESS}, {true, to % 4, to / 4, HELD}, {true, to % 4, to / 4, RELEASE}};
    };
    const Case cases[] = {
        {"forwards", {}, drag(0, 2), {0}, 0, 1, "V", {16}},
        {"backwards", {}, drag(2, 0), {0}, 0, 1, "V", {16}},
        {"the other word from the same start", {}, drag(0, 8), {1}, 0, 1, "V", {16}},
        {"no word", {}, drag(0, 3), {}, 1, 1, "I", {17}},
        {"one cell costs nothing", {}, drag(0, 0), {}, 0, 1, "", {}},
        {"back onto the start costs nothing", {}, {{true, 0, 0, PRESS}, {true, 2, 0, HELD}, {true, 0, 0, HELD}, {true, 0, 0, RELEASE}}, {}, 0, 1, "", {}},
        {"a word found already costs nothing", {{0, 2}}, drag(2, 0), {0}, 0, 1, "", {}},
        {"a find pays back one error", {{0, 3}, {4, 7}}, drag(0, 2), {0}, 1, 1, "V", {16}},
        {"the last word ends the game quietly", {{0, 2}}, drag(8, 0), {0, 1}, 0, 4, "", {16}},
        {"a release off the grid ends at the selection's end", {}, {{true, 0, 0, PRESS}, {true, 2, 0, HELD}, {false, 9, 9, RELEASE}}, {0}, 0, 1, "V", {16}},
        {"a release off the grid with nothing selected", {}, {{false, 9, 9, RELEASE}}, {}, 0, 1, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLWordsearch game;
        start(game, sharedStart(), QL_GAMEMODE_QUICKBLAST);
        for (auto [from, to] : c.before) select(game, from, to);
        // Connected after the earlier selections, so only the signals of the judged one are
        // collected.
        rulesfixtures::EntrySignals signals(game);
        EffectRecorder recorder;
        for (const Click& k : c.clicks) {
            // Dropping what sounded during the press and the drag leaves the verdict alone: 16 for
            // a find, 17 for a miss.
            if (k.state == RELEASE) recorder.clear();
            game.GridClick(k.inGrid, k.x, k.y, k.state);
        }
        EXPECT_EQ(c.found, found(game));
        EXPECT_EQ((int)c.found.size(), game.GetNumCorrect());
        EXPECT_EQ(c.errors, game.GetNumErrors());
        EXPECT_EQ(c.state, game.GetState());
        EXPECT_EQ(c.signals, signals.got) << "no game over from a selection";
        EXPECT_EQ(c.effects, recorder.ids());
        EXPECT_EQ(-1, game.GetStartSelection()) << "a finished selection is gone";
        EXPECT_EQ(-1, game.GetCurrentSelection());
        EXPECT_EQ(c.state == 4, game.CheckWin());
    }
}

TEST_F(WordsearchTest, WordsPastTheFirst128CountAsFound) {
    QLWordsearch game;
    // Each word is one cell long here, so word 129 lies on cell 129 and a press and release on one
    // cell can find it.
    start(game, rulesfixtures::consecutiveWords(12, 12, 130, 1), QL_GAMEMODE_SIMPLYPUZZLE);
    select(game, 129, 129);
    select(game, 128, 128);
    EXPECT_TRUE(game.IsWordFound(129));
    EXPECT_TRUE(game.IsWordFound(128));
    EXPECT_EQ(2, game.GetNumCorrect());
    select(game, 129, 129);
    EXPECT_EQ(2, game.GetNumCorrect()) << "found once";
    const Bytes b = state(game);
    // 130 flags, 1 byte of errors, 4 of time, 3 of hint counts and 2 of hint cells make 140.
    ASSERT_EQ(140u, b.size());
    EXPECT_EQ((Bytes{1, 1}), Bytes(b.begin() + 128, b.begin() + 130));
}

// ---- Hints -------------------------------------------------------------------------------------

TEST_F(WordsearchTest, HintsLightCellsOfARandomUnfoundWord) {
    // Ten words across the rows of a 10 by 4 grid; word 3 is found.
    const qtools::WordsearchRecord record = wordPerRow(10, 4, 10);
    // Kind 0 lights a random letter of the word, kind 1 its first letter, kind 2 its first and
    // last.
    for (int kind = 0; kind < 3; ++kind) {
        for (u32 seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", seed " << seed);
            QLWordsearch game;
            start(game, record, QL_GAMEMODE_QUICKBLAST);
            // Each row holds one word of four letters, so word w covers cells 4w to 4w + 3, and
            // cells 12 to 15 are word 3.
            select(game, 12, 15);
            // Seeded right before the hint, so that the hint's draws are the first ones after the
            // seed.
            seedGameRandom(seed);
            game.Hint(kind);

            // A second generator with the same seed repeats the game's draws in the same order:
            // first the word among the nine unfound, then, for kind 0 only, the letter. A first
            // draw of 3 modulo 9 gives unfound[3], word 4, because the found word 3 is skipped,
            // and so cells 16 to 19.
            lmRandomMersenneTwister draws(seed);
            std::vector<int> unfound = {0, 1, 2, 4, 5, 6, 7, 8, 9};
            const int word = unfound[(size_t)(draws.rand() % 9)];
            const int first = word * 4, last = first + 3;
            const int expected0 = kind == 0 ? first + draws.rand() % 4 : first;
            EXPECT_EQ(expected0, game.GetHintPositions(0));
            EXPECT_EQ(kind == 2 ? last : -1, game.GetHintPositions(1));
            EXPECT_EQ(game.GetMaxHints(QL_GAMEMODE_QUICKBLAST, kind) - 1, game.GetHintsLeft()[kind]);
        }
    }
}

TEST_F(WordsearchTest, HintCellsStayUntilTheNextFinishedSelection) {
    QLWordsearch game;
    start(game, sharedStart(), QL_GAMEMODE_QUICKBLAST);
    game.Hint(2);
    ASSERT_NE(-1, game.GetHintPositions(0));
    game.GridClick(true, 1, 1, PRESS);
    game.GridClick(true, 3, 1, HELD);
    EXPECT_NE(-1, game.GetHintPositions(0)) << "a selection under way";
    // Cells 5 to 7 are no word: a finished selection puts the hint out even when it is wrong.
    game.GridClick(true, 3, 1, RELEASE);
    EXPECT_EQ(-1, game.GetHintPositions(0));
    EXPECT_EQ(-1, game.GetHintPositions(1));

    game.Hint(1);
    game.GridClick(false, 0, 0, RELEASE);
    EXPECT_NE(-1, game.GetHintPositions(0)) << "no selection to finish";
}

TEST_F(WordsearchTest, AHintWithEveryWordFoundSpendsNothing) {
    QLWordsearch game;
    start(game, sharedStart(), QL_GAMEMODE_TOURNAMENT);
    game.Hint(1);
    // Kind 1 lights the first letter, and both words start on cell 0, so the random choice of word
    // makes no difference.
    const int lit = game.GetHintPositions(0);
    select(game, 0, 2);
    game.Hint(1);
    select(game, 0, 8);
    ASSERT_EQ(4, game.GetState());
    // Two hints of kind 1 are spent by now, so the Tournament allowance of 4, 3, 2 stands at 4, 1,
    // 2.
    const std::vector<int> left(game.GetHintsLeft(), game.GetHintsLeft() + 3);
    const int litNow = game.GetHintPositions(0);
    for (int kind = 0; kind < 3; ++kind) game.Hint(kind);
    EXPECT_EQ(left, std::vector<int>(game.GetHintsLeft(), game.GetHintsLeft() + 3));
    EXPECT_EQ(litNow, game.GetHintPositions(0));
    EXPECT_EQ(0, lit) << "both words begin on cell 0";
}

TEST_F(WordsearchTest, AllowanceByModeAndDifficulty) {
    struct Case {
        int difficulty, mode;
        // What the game starts with, then the maximum for Tournament and for Quick Blast.
        // GetMaxHints goes by the mode passed in, not the one being played: at difficulty 3 a
        // Simply Puzzle game starts with 3, 2, 1 but still answers 2, 1, 1 for Tournament.
        std::vector<int> left, max0, max1;
    };
    const Case cases[] = {
        {0, QL_GAMEMODE_TOURNAMENT, {4, 3, 2}, {4, 3, 2}, {7, 5, 3}},
        {1, QL_GAMEMODE_TOURNAMENT, {4, 3, 2}, {4, 3, 2}, {7, 5, 3}},
        {2, QL_GAMEMODE_TOURNAMENT, {3, 2, 1}, {3, 2, 1}, {5, 3, 1}},
        {3, QL_GAMEMODE_TOURNAMENT, {2, 1, 1}, {2, 1, 1}, {3, 2, 1}},
        {0, QL_GAMEMODE_QUICKBLAST, {7, 5, 3}, {4, 3, 2}, {7, 5, 3}},
        {2, QL_GAMEMODE_SIMPLYPUZZLE, {5, 3, 1}, {3, 2, 1}, {5, 3, 1}},
        {3, QL_GAMEMODE_SIMPLYPUZZLE, {3, 2, 1}, {2, 1, 1}, {3, 2, 1}},
        {1, QL_GAMEMODE_FASTANDFUN, {0, 0, 0}, {4, 3, 2}, {7, 5, 3}},
        {2, QL_GAMEMODE_HEADTOHEAD, {0, 0, 0}, {3, 2, 1}, {5, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", mode " << c.mode);
        QLWordsearch game;
        start(game, sharedStart(), c.mode, c.difficulty);
        EXPECT_EQ(c.left, std::vector<int>(game.GetHintsLeft(), game.GetHintsLeft() + 3));
        for (int kind = 0; kind < 3; ++kind) {
            EXPECT_EQ(c.max0[(size_t)kind], game.GetMaxHints(QL_GAMEMODE_TOURNAMENT, kind));
            EXPECT_EQ(c.max1[(size_t)kind], game.GetMaxHints(QL_GAMEMODE_QUICKBLAST, kind));
            EXPECT_EQ(0, game.GetMaxHints(QL_GAMEMODE_FASTANDFUN, kind));
            EXPECT_EQ(0, game.GetMaxHints(QL_GAMEMODE_HEADTOHEAD, kind));
        }
    }
}

// ---- Fast and Fun ------------------------------------------------------------------------------

TEST_F(WordsearchTest, FastAndFunLeavesThreeWordsToFind) {
    const WordsearchData ten = shelf.wordsearch(wordPerRow(10, 4, 10));
    std::set<std::vector<int>> deals;
    for (u32 seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // Seven draws, each taking one of the words still in the list at its position.
        lmRandomMersenneTwister draws(seed);
        // Erasing moves later words down a place. If the first draw takes position 2, the next
        // draw is modulo 9 and position 2 now means word 3.
        std::vector<int> candidates = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, dealt;
        for (int n = 0; n < 7; ++n) {
            const size_t at = (size_t)(draws.rand() % (int)candidates.size());
            dealt.push_back(candidates[at]);
            candidates.erase(candidates.begin() + (long)at);
        }
        // The draws come in any order, but found() lists words in ascending order.
        std::sort(dealt.begin(), dealt.end());

        // The deal happens inside SetPuzzle, so the seed must be set before it; Play is not
        // needed.
        seedGameRandom(seed);
        QLWordsearch game;
        game.SetPuzzle(&ten, QL_GAMEMODE_FASTANDFUN);
        EXPECT_EQ(dealt, found(game));
        EXPECT_EQ(7, game.GetNumCorrect());
        // The next numbers of both generators agree only if the game drew exactly as often as the
        // model. One draw more or less would shift everything random that follows.
        EXPECT_EQ(draws.randU32(), QLProfile::GetRandomGen().randU32()) << "seven draws";
        EXPECT_EQ(0, game.GetState());
        deals.insert(dealt);
    }
    // Six seeds must give at least four different deals, which a fixed choice of words would fail.
    EXPECT_GT(deals.size(), 3u);

    seedGameRandom(5);
    QLWordsearch three;
    const WordsearchData small = shelf.wordsearch(wordPerRow(3, 4, 3));
    // With ten words 10 - 3 = 7 are dealt; with three there is nothing to deal, so the generator
    // must stay untouched.
    three.SetPuzzle(&small, QL_GAMEMODE_FASTANDFUN);
    EXPECT_EQ(0, three.GetNumCorrect());
    EXPECT_EQ(lmRandomMersenneTwister(5).randU32(), QLProfile::GetRandomGen().randU32()) << "no draws";
}

// ---- The countdown -----------------------------------------------------------------------------

class WordsearchCountdownTest : public WordsearchTest {
protected:
    rulesfixtures::ActiveProfile profile;
};

TEST_F(WordsearchCountdownTest, BeatsThroughTheLastThirtySecondsThenExpiresOnce) {
    // 29.5 s left at the first tick: a tick at once, a tock a second later, and so on.
    profile.tournamentSlot(QL_PUZZLE_WORDSEARCH, 29.5f);
    QLWordsearch game;
    start(game, sharedStart(), QL_GAMEMODE_TOURNAMENT);
    EffectRecorder recorder;
    std::vector<std::pair<int, int>> heard;
    // 35 seconds in steps of 1/60, well past the 29.5 on the slot, so a second expiry would be
    // heard.
    for (int t = 1; t <= 35 * 60; ++t) {
        recorder.clear();
        game.Tick(1.0f / 60.0f);
        for (int id : recorder.ids()) heard.push_back({id, t});
    }
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ((std::pair{37, 1}), heard[0]);
    // Leaves out the first beat, checked above, and the last entry, which is the expiry. Tick 37
    // and tock 38 take turns, so odd entries are tocks.
    for (size_t i = 1; i + 1 < heard.size(); ++i) {
        EXPECT_EQ(i % 2 ? 38 : 37, heard[i].first) << "beat " << i;
        // Adding up 1/60 in floats may cross a whole second one tick early or late, hence the
        // tolerance of 1.
        EXPECT_NEAR(60, heard[i].second - heard[i - 1].second, 1) << "beat " << i;
    }
    EXPECT_EQ(36, heard.back().first);
    EXPECT_NEAR(29.5 * 60, heard.back().second, 1);
    // One beat at the start and one after each of the 29 full seconds make 30; the last entry
    // heard is effect 36, not a beat.
    EXPECT_NEAR(30u, heard.size() - 1, 1) << "beats";
}

TEST_F(WordsearchCountdownTest, RunsOnlyInTheTournamentForAWordsearchSlot) {
    // Each pair breaks one of the two conditions: the wrong puzzle in the slot, then the wrong
    // mode.
    for (auto [slot, mode] : {std::pair{QL_PUZZLE_SUDOKU, QL_GAMEMODE_TOURNAMENT}, std::pair{QL_PUZZLE_WORDSEARCH, QL_GAMEMODE_SIMPLYPUZZLE}}) {
        profile.tournamentSlot(slot, 40.0f);
        QLWordsearch game;
        start(game, sharedStart(), mode);
        EffectRecorder recorder;
        // 45 seconds outlast the 40 on the slot, so both the beats and the expiry would have been
        // heard.
        for (int t = 0; t < 45; ++t) game.Tick(1.0f);
        EXPECT_EQ(Effects{}, recorder.ids()) << "slot " << slot << ", mode " << mode;
        EXPECT_EQ(45.0f, game.GetTime());
    }
}

TEST_F(WordsearchCountdownTest, TheClockRunsOnlyWhilePlayingAndTheDebugKeyCompletes) {
    const WordsearchData data = shelf.wordsearch(sharedStart());
    QLWordsearch game;
    game.SetPuzzle(&data, QL_GAMEMODE_QUICKBLAST);
    game.Tick(1.0f);
    EXPECT_EQ(0.0f, game.GetTime()) << "not started";
    game.Play();
    profile.holdDebugKey();
    rulesfixtures::EntrySignals signals(game);
    // The tick that completes the game still counts its own second. Unlike a last word found by
    // selection, this end does signal G.
    game.Tick(1.0f);
    EXPECT_EQ(1.0f, game.GetTime());
    EXPECT_EQ(4, game.GetState());
    EXPECT_EQ("G", signals.got);
    game.Tick(1.0f);
    EXPECT_EQ(1.0f, game.GetTime()) << "complete";
}

// ---- Restarts ----------------------------------------------------------------------------------

TEST_F(WordsearchTest, ARestartKeepsHintsAndTheClockUnlessAsked) {
    QLWordsearch game;
    start(game, wordPerRow(10, 4, 10), QL_GAMEMODE_SIMPLYPUZZLE);
    // Word 0 is found, then two drags miss, so the restart has a find and two errors to clear.
    select(game, 0, 3);
    select(game, 0, 5);
    select(game, 0, 6);
    // The hint must come after those selections, since finishing one puts the hint cells out. The
    // press that follows leaves a selection under way, which the restart has to drop.
    game.Hint(2);
    game.GridClick(true, 1, 1, PRESS);
    game.Tick(6.0f);
    const int lit = game.GetHintPositions(0);

    game.ResetPuzzle(false);
    EXPECT_EQ(0, game.GetNumCorrect());
    EXPECT_EQ(0, game.GetNumErrors());
    EXPECT_EQ(-1, game.GetStartSelection());
    EXPECT_EQ(6.0f, game.GetTime());
    // Kind 2 began with 3 and one was spent; the restart does not give it back.
    EXPECT_EQ(2, game.GetHintsLeft()[2]);
    EXPECT_EQ(lit, game.GetHintPositions(0));
    EXPECT_EQ(1, game.GetState());
    game.ResetPuzzle(true);
    EXPECT_EQ(0.0f, game.GetTime());
}

// ---- The state block ---------------------------------------------------------------------------

TEST_F(WordsearchTest, StateSizesAndShortBuffers) {
    QLWordsearch game;
    start(game, wordPerRow(12, 4, 12), QL_GAMEMODE_TOURNAMENT);
    EXPECT_EQ(22, game.SavePuzzleState(nullptr, 0));
    // The filler shows which bytes were written: none when the buffer is one byte short of the 22,
    // and none past the 22 when it is longer.
    Bytes buffer(210, 0xEE);
    EXPECT_EQ(0, game.SavePuzzleState(buffer.data(), 21));
    EXPECT_EQ(Bytes(210, 0xEE), buffer);
    EXPECT_EQ(22, game.SavePuzzleState(buffer.data(), 210));
    EXPECT_EQ(Bytes(188, 0xEE), Bytes(buffer.begin() + 22, buffer.end()));

    select(game, 0, 3);
    const Bytes before = state(game);
    // A block of zeros differs from the game's state, so even a partial load would show in the
    // comparison.
    Bytes other(22, 0);
    EXPECT_EQ(0, game.LoadPuzzleState(other.data(), 21));
    EXPECT_EQ(before, state(game));
}

TEST_F(WordsearchTest, GoldenBytesAndRoundTrips) {
    QLWordsearch game;
    start(game, sharedStart(), QL_GAMEMODE_QUICKBLAST);
    // Two misses and then the find leave one error, so the saved byte shows the payback as well.
    select(game, 0, 3);
    select(game, 0, 3);
    select(game, 2, 0);  // DOG, paying back one error
    game.Hint(1);        // DIG's first letter
    game.Tick(12.5f);

    const Bytes b = state(game);
    // Two word flags, one error, 12.5 as the float 0x41480000 with the high byte first, the hints
    // left (7, 5 - 1 = 4, 3), then the lit cell 0 and 255 for no second cell.
    EXPECT_EQ((Bytes{1, 0, 1, 0x41, 0x48, 0x00, 0x00, 7, 4, 3, 0, 255}), b);

    QLWordsearch loaded;
    start(loaded, sharedStart(), QL_GAMEMODE_QUICKBLAST);
    ASSERT_EQ(1, loaded.LoadPuzzleState(b.data(), (int)b.size()));
    EXPECT_EQ(std::vector<int>{0}, found(loaded));
    EXPECT_EQ(1, loaded.GetNumErrors());
    EXPECT_EQ(12.5f, loaded.GetTime());
    EXPECT_EQ(0, loaded.GetHintPositions(0));
    EXPECT_EQ(-1, loaded.GetHintPositions(1)) << "255 is none";
    EXPECT_EQ(b, state(loaded));

    // Only a flag of exactly 1 marks a word found.
    QLWordsearch rows;
    start(rows, wordPerRow(3, 4, 3), QL_GAMEMODE_QUICKBLAST);
    Bytes flags = state(rows);
    // Flag 2 is neither 0 nor 1, and the block must still load with that word unfound.
    flags[0] = 0, flags[1] = 2, flags[2] = 1;
    ASSERT_EQ(1, rows.LoadPuzzleState(flags.data(), (int)flags.size()));
    EXPECT_EQ(std::vector<int>{2}, found(rows));
    // Words 0 and 1 are found by hand, so the end is reached only if the loaded word 2 is in the
    // count.
    select(rows, 0, 3);
    select(rows, 4, 7);
    EXPECT_EQ(4, rows.GetState()) << "the loaded word counts towards the end";
}

// Every wrong selection costs an error, however small the grid: a block with more errors than
// cells is one the game writes itself, and it comes back.
TEST_F(WordsearchTest, MoreErrorsThanCellsComeBack) {
    QLWordsearch game;
    start(game, sharedStart(), QL_GAMEMODE_QUICKBLAST);
    // From cell 0 to cell 5 is a diagonal of two cells that spells no word, so each round adds one
    // error, past the 12 cells of the grid.
    for (int i = 0; i < 20; ++i) select(game, 0, 5);
    ASSERT_EQ(20, game.GetNumErrors());
    const Bytes block = state(game);
    QLWordsearch loaded;
    start(loaded, sharedStart(), QL_GAMEMODE_QUICKBLAST);
    ASSERT_EQ(1, loaded.LoadPuzzleState(block.data(), (int)block.size()));
    EXPECT_EQ(20, loaded.GetNumErrors());
}

TEST_F(WordsearchTest, HostileBlocksAreRefusedWhole) {
    // sharedStart in Quick Blast: 12 bytes; flags 0-1, errors 2, time 3-6, hints 7-9, hint
    // cells 10-11; the grid has 12 cells.
    struct Case {
        const char* name;
        void (*spoil)(Bytes&);
    };
    // Each case breaks one limit. Cells run from 0 to 11, and 255 alone means none, so 12 and 254
    // are both out. 0xFFC00000 is not a number; 0xC0 in the first byte turns the saved 3.0 into
    // -3.0; 0x7149F2CA is about 1e30. Kind 2 starts with 3 hints here, so 4 is too many.
    const Case cases[] = {
        {"a hint cell just past the grid", [](Bytes& b) { b[10] = 12; }},
        {"a second hint cell past the grid", [](Bytes& b) { b[11] = 254; }},
        {"a clock that is no number", [](Bytes& b) { b[3] = 0xFF, b[4] = 0xC0, b[5] = 0, b[6] = 0; }},
        {"a clock below zero", [](Bytes& b) { b[3] = 0xC0; }},
        {"a clock of 1e30 s", [](Bytes& b) { b[3] = 0x71, b[4] = 0x49, b[5] = 0xF2, b[6] = 0xCA; }},
        {"more hints than the puzzle began with", [](Bytes& b) { b[9] = 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLWordsearch game;
        start(game, sharedStart(), QL_GAMEMODE_QUICKBLAST);
        // A find, a hint and some time make every part of the state differ from a fresh game, so a
        // reset in place of a refusal would be noticed.
        select(game, 0, 8);
        game.Hint(0);
        game.Tick(3.0f);
        const Bytes before = state(game);
        Bytes block = before;
        // The rest of the block is the game's own save, so the spoiled field must be what gets it
        // refused.
        c.spoil(block);
        EXPECT_EQ(0, game.LoadPuzzleState(block.data(), (int)block.size()));
        EXPECT_EQ(before, state(game)) << "the game is unchanged";
    }
}

} // namespace
