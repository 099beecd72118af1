// The Fitword rules: hints and their allowances, the Tournament countdown, the win and full-grid
// tests, adoption of words completed by crossing words, the lit possible places, the Fast and Fun
// deal, placement with its sounds, errors, signals and clashes, and the state block, including
// blocks that must be refused.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effect_recorder.h"
#include "fitword_fixtures.h"
#include "game_random.h"
#include "puzzlerules_fixtures.h"
#include "qlfitword.h"
#include "qlgametypes.h"
#include "report_capture.h"
#include "sample_disc.h"

namespace {

using namespace Tarko_lib;
using Bytes = std::vector<u8>;
using Effects = std::vector<int>;
using Words = std::vector<int>;
using namespace fwfixture;

Words usedOf(const QLFitword& game) {
    const lArray<int>& used = game.GetWordsUsed();
    return Words(used.Data(), used.Data() + used.Size());
}

// A drop as the widget makes it: the word selected, then PlaceWord once more when the first call
// answers false. The two answers.
std::pair<bool, bool> drop(QLFitword& game, int word, int cell, eDirection dir = DIR_NONE) {
    game.SelectWord(word);
    const bool first = game.PlaceWord(cell, dir, false);
    const bool second = first ? false : game.PlaceWord(cell, dir, false);
    return {first, second};
}

// A drop of word on the slot of word slotOf (its own by default), as a player makes it through
// the widget: the clash cells it leaves go when their display ends.
void dropOnSlot(QLFitword& game, int word, int slotOf = -1) {
    if (slotOf < 0) slotOf = word;
    drop(game, word, game.GetWordStart(slotOf), game.IsWordDown(slotOf) ? DIR_VERTICAL : DIR_HORIZONTAL);
    if (game.IsClashes()) game.ClearClashes();
}

// Whether the widget lets the player pick the word up: it is neither placed nor locked.
bool carriable(const QLFitword& game, int word) { return !game.IsWordUsed(word) && !game.IsWordLocked(word); }

Bytes state(QLFitword& game) {
    Bytes b = rulesfixtures::savedState(game);
    EXPECT_EQ(game.SavePuzzleState(nullptr, 0), (int)b.size());
    return b;
}

// The cells the block marks locked (its last field).
std::vector<int> lockedCells(QLFitword& game) {
    const Bytes b = state(game);
    const int cells = game.GetNumRows() * game.GetNumCols();
    const size_t at = b.size() - (size_t)((cells + 7) / 8);
    std::vector<int> locked;
    for (int c = 0; c < cells; ++c)
        if (b[at + (size_t)(c / 8)] >> (c % 8) & 1) locked.push_back(c);
    return locked;
}

class FitwordTest : public ::testing::Test {
protected:
    void start(QLFitword& game, const qtools::FitwordRecord& record, int mode, int difficulty = 0) {
        FitwordData data = shelf.fitword(record, difficulty);
        game.SetPuzzle(&data, mode);
        game.Play();
    }

    // The same Fast and Fun deal of tenByTen every run; the first word it took off, and the first
    // dealt word of another row (their last letters differ).
    void dealTenByTen(QLFitword& game, int& removed, int& dealt) {
        seedGameRandom(7);
        start(game, tenByTen(), QL_GAMEMODE_FASTANDFUN);
        removed = dealt = -1;
        for (int i = 0; i < game.GetNumWords() && removed < 0; ++i)
            if (!game.IsWordUsed(i)) removed = i;
        for (int i = 0; i < game.GetNumWords() && dealt < 0; ++i)
            if (game.IsWordUsed(i) && i / 2 != removed / 2) dealt = i;
        ASSERT_GE(removed, 0);
        ASSERT_GE(dealt, 0);
    }

    rulesfixtures::RecordShelf shelf;
};

// ---- Loading, hints, clock ---------------------------------------------------------------------

TEST_F(FitwordTest, HintsAtStartByModeAndDifficulty) {
    const int rows[4][3] = {{7, 5, 3}, {7, 5, 3}, {5, 3, 1}, {3, 2, 1}};
    for (int mode = QL_GAMEMODE_TOURNAMENT; mode <= QL_GAMEMODE_HEADTOHEAD; ++mode) {
        for (int difficulty = 0; difficulty < 4; ++difficulty) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", difficulty " + std::to_string(difficulty));
            QLFitword game;
            start(game, fourByFive(), mode, difficulty);
            const bool hinted = mode <= QL_GAMEMODE_SIMPLYPUZZLE;
            for (int kind = 0; kind < 3; ++kind) {
                EXPECT_EQ(hinted ? rows[difficulty][kind] : 0, game.GetHintsLeft()[kind]);
                // Simply Puzzle reports what it grants, at the difficulty's own row.
                EXPECT_EQ(game.GetHintsLeft()[kind], game.GetMaxHints(mode, kind));
            }
        }
    }
}

TEST_F(FitwordTest, LoadingCopiesTheRecordAndLaysTheSolution) {
    QLFitword game;
    EXPECT_EQ(1.0f, game.GetGridScaleX());
    FitwordData data = shelf.fitword(fourByFive(), 2);
    game.SetPuzzle(&data, QL_GAMEMODE_SIMPLYPUZZLE);
    // The bank's record may go: the game keeps its own.
    strcpy(data.words(0).word, "XYZ");
    data.words.SetSize(0);
    EXPECT_EQ(4, game.GetNumWords());
    EXPECT_STREQ("BAT", game.GetWord(BAT));
    EXPECT_EQ(21.0f, game.GetGridScaleX());
    EXPECT_EQ(21.0f, game.GetGridScaleY());
    EXPECT_EQ(0, game.GetState());
    std::string solution;
    for (int c = 0; c < 20; ++c) solution += game.GetLetter(c);
    EXPECT_EQ("BAT  A O  ROADS  D  ", solution);
    EXPECT_EQ("...##/.#.##/...../##.##", gridOf(game));

    // Two words that disagree on a cell (the bank refuses such records; this one is changed after
    // loading): the later one's letter is the solution, with a log line.
    EffectRecorder log;
    QLFitword clash;
    FitwordData disagreeing = shelf.fitword(fourByFive());
    strcpy(disagreeing.words(BAR).word, "DAR");
    clash.SetPuzzle(&disagreeing, QL_GAMEMODE_SIMPLYPUZZLE);
    EXPECT_EQ('D', clash.GetLetter(0));
    EXPECT_NE(std::string::npos, log.text().find("Error: Fitword, word DAR, D character doesn't fit with 0 index"));

    // No words: nothing to place, and the list answers for it.
    QLFitword empty;
    start(empty, noWords(), QL_GAMEMODE_SIMPLYPUZZLE);
    EXPECT_EQ(0, empty.GetNumWords());
    EXPECT_STREQ("No word", empty.GetWord(0));
    EXPECT_TRUE(empty.IsGridFull());
    EXPECT_TRUE(empty.CheckWin());
}

// A Tournament slot with a target of 40 s, the clock in steps of 0.25 s: a beat each second of the
// last 30, the tick first, then the target sound once; only for a Fitword slot in the Tournament.
TEST_F(FitwordTest, TargetTimeCountdown) {
    struct Case {
        const char* name;
        int mode;
        int slotType;
        Effects effects;
        float firstBeat;  // clock at the first sound
    };
    Effects beats;
    for (int i = 0; i < 30; ++i) beats.push_back(i % 2 == 0 ? 37 : 38);
    Effects all = beats;
    all.push_back(36);
    const Case cases[] = {
        {"a Fitword slot", QL_GAMEMODE_TOURNAMENT, QL_PUZZLE_FITWORD, all, 10.25f},
        {"a Sudoku slot", QL_GAMEMODE_TOURNAMENT, QL_PUZZLE_SUDOKU, {}, 0.0f},
        {"Quick Blast", QL_GAMEMODE_QUICKBLAST, QL_PUZZLE_FITWORD, {}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rulesfixtures::ActiveProfile profile;
        profile.tournamentSlot(c.slotType, 40.0f);
        QLFitword game;
        start(game, fourByFive(), c.mode);
        game.Reset(true);
        EffectRecorder recorder;
        float firstBeat = 0.0f;
        for (int step = 0; step < 4 * 60; ++step) {
            game.Tick(0.25f);
            if (firstBeat == 0.0f && !recorder.ids().empty()) firstBeat = game.GetTime();
        }
        EXPECT_EQ(c.effects, recorder.ids());
        EXPECT_EQ(c.firstBeat, firstBeat);
        EXPECT_EQ(60.0f, game.GetTime());
    }
}

TEST_F(FitwordTest, TheClockRunsOnlyWhilePlayingAndTheDebugKeyCompletes) {
    rulesfixtures::ActiveProfile profile;
    QLFitword game;
    FitwordData data = shelf.fitword(fourByFive());
    game.SetPuzzle(&data, QL_GAMEMODE_SIMPLYPUZZLE);
    game.Tick(1.0f);
    EXPECT_EQ(0.0f, game.GetTime());
    game.Play();
    game.Tick(1.5f);
    EXPECT_EQ(1.5f, game.GetTime());

    rulesfixtures::EntrySignals signals(game);
    profile.holdDebugKey();
    game.Tick(0.5f);
    EXPECT_EQ(4, game.GetState());
    EXPECT_EQ("G", signals.got);
    game.Tick(0.5f);
    EXPECT_EQ(2.0f, game.GetTime()) << "state 4 stops the clock";
}

// ---- Win, full grid, errors --------------------------------------------------------------------

// RemoveErrors blanks the wrong letters and sends every word that is not whole and right on its
// own slot back to the list, where it can be picked up again: one whose every letter was wrong,
// and one with a right letter left.
TEST_F(FitwordTest, CheckWinIsGridFullAndRemoveErrors) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> drops;  // word, cell (across in the square)
        bool full, win;
        std::string afterRemoveErrors;
        Words usedAfter;
    };
    const Case cases[] = {
        {"nothing placed", {}, false, false, ".../.../...", {}},
        {"right rows", {{0, 0}, {1, 3}, {2, 6}}, true, true, "COW/ARE/TEN", {0, 1, 2, 3, 4, 5}},
        {"two rows swapped: full of wrong letters", {{1, 0}, {0, 3}, {2, 6}}, true, false, ".../.../TEN", {2}},
        {"a row missing", {{0, 0}, {1, 3}}, false, false, "COW/ARE/...", {0, 1}},
        {"CAT across the top: its C is right", {{3, 0}}, false, false, ".../.../...", {}},
        {"ORE on ARE's slot: its R and E are right", {{0, 0}, {4, 3}}, false, false, "COW/.../...", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLFitword game;
        start(game, threeByThree(), QL_GAMEMODE_SIMPLYPUZZLE);
        for (const auto& [word, cell] : c.drops) drop(game, word, cell);
        EXPECT_EQ(c.full, game.IsGridFull());
        EXPECT_EQ(c.win, game.CheckWin());
        EXPECT_EQ(c.win ? 4 : 1, game.GetState());
        game.RemoveErrors();
        EXPECT_EQ(c.afterRemoveErrors, gridOf(game));
        EXPECT_EQ(c.usedAfter, usedOf(game));
    }
}

// Words completed by crossing words count as placed; a placed word whose every letter is shared
// cannot be taken off.
TEST_F(FitwordTest, DoubleCheckAdoptsWordsCompletedByCrossingWords) {
    QLFitword game;
    start(game, threeByThree(), QL_GAMEMODE_SIMPLYPUZZLE);
    drop(game, 0, 0);
    drop(game, 1, 3);
    EXPECT_EQ((Words{0, 1}), usedOf(game));
    drop(game, 2, 6);
    EXPECT_EQ((Words{0, 1, 2, 3, 4, 5}), usedOf(game));
    EXPECT_EQ(4, game.GetCell(4).wordIndexD);
    EXPECT_EQ(1, game.GetCell(4).wordIndexA);
    EXPECT_EQ(6, game.GetNumCorrect());

    EXPECT_FALSE(game.RemoveWordFromGrid(1));
    EXPECT_EQ("COW/ARE/TEN", gridOf(game));
    EXPECT_TRUE(game.IsWordUsed(1));

    // Taking ORE's number out of the list puts it straight back: its slot is still right.
    game.RemoveUsedWord(4);
    EXPECT_TRUE(game.IsWordUsed(4));
}

TEST_F(FitwordTest, PossiblePlacesAreLitOnlyOnTheEasierLevels) {
    struct Case {
        const char* name;
        int mode, difficulty, fastAndFunDifficulty;
        bool lit;
    };
    const Case cases[] = {
        {"Simply Puzzle, bank difficulty 0", QL_GAMEMODE_SIMPLYPUZZLE, 0, 0, true},
        {"Tournament, bank difficulty 1", QL_GAMEMODE_TOURNAMENT, 1, 0, true},
        {"Tournament, bank difficulty 2", QL_GAMEMODE_TOURNAMENT, 2, 0, false},
        {"Fast and Fun beginner, bank difficulty 3", QL_GAMEMODE_FASTANDFUN, 3, 0, true},
        {"Fast and Fun intermediate, bank difficulty 0", QL_GAMEMODE_FASTANDFUN, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rulesfixtures::ActiveProfile profile;
        QLProfileManager::GetActiveProfile()->m_fastAndFunDifficulty = c.fastAndFunDifficulty;
        seedGameRandom(5);
        QLFitword game;
        start(game, fourByFive(), c.mode, c.difficulty);
        game.Reset(true);  // the deal's letters stay; nothing else matters here
        game.SelectWord(BAT);
        game.HighlightPossiblePos();
        std::vector<int> revealed;
        for (int cell = 0; cell < 20; ++cell)
            if (game.IsReveal(cell)) revealed.push_back(cell);
        // BAT's and BAR's slots: the two words of three.
        EXPECT_EQ(c.lit ? (std::vector<int>{0, 1, 2, 5, 10}) : std::vector<int>{}, revealed);
        if (!c.lit) continue;
        game.SelectWord(-1);
        game.HighlightPossiblePos();
        for (int cell = 0; cell < 20; ++cell) EXPECT_FALSE(game.IsReveal(cell)) << cell;
    }
}

// ---- Hints -------------------------------------------------------------------------------------

TEST_F(FitwordTest, HintsOfEachKind) {
    struct Case {
        const char* name;
        int kind;
        int letters;  // new letters, all right and locked, in one unplaced word's slot
        bool wordPlaced;
    };
    const Case cases[] = {
        {"one letter", 0, 1, false},
        {"two letters", 1, 2, false},
        {"a whole word", 2, 3, true},  // ROADS, the only word left to place: its R and A were there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLFitword game;
        start(game, fourByFive(), QL_GAMEMODE_TOURNAMENT);
        drop(game, BAT, 1);
        drop(game, BAR, 5);
        drop(game, TOAD, 7);
        ASSERT_EQ((Words{BAT, BAR, TOAD}), usedOf(game));
        const std::string before = gridOf(game);
        seedGameRandom(3);
        EffectRecorder recorder;
        game.Hint(c.kind);

        EXPECT_EQ(QLFitword::s_maxHintsTable[0][0][c.kind] - 1, game.GetHintsLeft()[c.kind]);
        const std::string after = gridOf(game);
        int letters = 0;
        for (int cell = 0; cell < 20; ++cell) {
            const char shown = game.GetUserLetter(cell);
            if (before[(size_t)(cell + cell / 5)] == after[(size_t)(cell + cell / 5)]) continue;
            ++letters;
            EXPECT_EQ(game.GetLetter(cell), shown);
            EXPECT_TRUE(game.IsCellLocked(cell));
            EXPECT_GE(cell, 10);
            EXPECT_LE(cell, 14) << "a cell of ROADS";
        }
        EXPECT_EQ(c.letters, letters);
        EXPECT_EQ(c.wordPlaced, game.IsWordUsed(ROADS));
        EXPECT_EQ(c.wordPlaced, game.IsWordLocked(ROADS));
        EXPECT_EQ(c.wordPlaced ? -1 : ROADS, game.GetSelectedWord());
        EXPECT_EQ(Effects{}, recorder.ids());
    }
}

TEST_F(FitwordTest, AWholeWordHintDisplacesTheWordOnItsSlotAndAHintWithNoWordLeftIsSpent) {
    QLFitword game;
    start(game, threeByThree(), QL_GAMEMODE_SIMPLYPUZZLE);
    drop(game, 1, 0);  // ARE on COW's row
    ASSERT_EQ("ARE/.../...", gridOf(game));
    // The hint draws among COW, TEN, CAT, ORE and WEN: COW.
    seedGameRandomDrawing({{5, 0}});
    game.Hint(2);
    EXPECT_EQ("COW/.../...", gridOf(game));
    EXPECT_EQ((Words{0}), usedOf(game));
    EXPECT_TRUE(game.IsWordLocked(0));
    EXPECT_FALSE(game.IsClashes());

    drop(game, 1, 3);
    drop(game, 2, 6);
    ASSERT_EQ(6, game.GetNumWordsUsed());
    const std::string full = gridOf(game);
    game.Hint(0);
    EXPECT_EQ(6, game.GetHintsLeft()[0]);
    EXPECT_EQ(full, gridOf(game));
}

// A hint places and locks a word only when it leaves it whole and right, and then locks every one
// of its letters: taking a crossing word off afterwards leaves no locked word on an empty cell,
// and a quit and resume gives back what the player left, still playable to the end.
TEST_F(FitwordTest, AHintedWordAndACrossingWordTakenOff) {
    struct Case {
        const char* name;
        void (*play)(QLFitword&);
        int takenOff;
        std::string grid;  // once it is taken off
        Words used;        // sorted
        bool toadLocked;
    };
    const Case cases[] = {
        {"the hint fills TOAD but for the R of BAR dropped across the top",
         [](QLFitword& g) {
             drop(g, BAR, 1);
             for (int kind : {1, 0}) {
                 seedGameRandomDrawing({{3, 2}});  // TOAD among BAT, ROADS and TOAD
                 g.Hint(kind);
             }
             ASSERT_EQ("BAR##/.#O##/..A../##D##", gridOf(g));
         },
         BAR, "...##/.#O##/..A../##D##", {}, false},
        {"the hint completes TOAD between BAT's T and ROADS's A",
         [](QLFitword& g) {
             drop(g, BAT, 1);
             drop(g, BAR, 5);
             drop(g, ROADS, 11);
             g.Hint(1);
             ASSERT_EQ("BAT##/A#O##/ROADS/##D##", gridOf(g));
         },
         BAT, "B.T##/A#O##/ROADS/##D##", {ROADS, BAR, TOAD}, true},
    };
    auto sortedUsed = [](const QLFitword& g) {
        Words used = usedOf(g);
        std::sort(used.begin(), used.end());
        return used;
    };
    // A locked word can be neither picked up nor taken off: it must stand whole and right.
    auto locksHold = [](const QLFitword& g) {
        for (int i = 0; i < g.GetNumWords(); ++i) {
            if (!g.IsWordLocked(i)) continue;
            EXPECT_TRUE(g.IsWordUsed(i)) << i;
            EXPECT_TRUE(g.CheckWord(i)) << i;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLFitword game;
        start(game, fourByFive(), QL_GAMEMODE_TOURNAMENT);
        c.play(game);
        // As the widget takes a placed word off.
        if (game.RemoveWordFromGrid(c.takenOff)) game.RemoveUsedWord(c.takenOff);
        EXPECT_EQ(c.grid, gridOf(game));
        EXPECT_EQ(c.used, sortedUsed(game));
        EXPECT_EQ(c.toadLocked, game.IsWordLocked(TOAD));
        locksHold(game);

        const Bytes block = state(game);
        QLFitword again;
        start(again, fourByFive(), QL_GAMEMODE_TOURNAMENT);
        ASSERT_EQ(1, again.LoadPuzzleState(block.data(), (int)block.size()));
        EXPECT_EQ(c.grid, gridOf(again));
        EXPECT_EQ(c.used, sortedUsed(again));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(game.IsWordLocked(i), again.IsWordLocked(i)) << i;
        EXPECT_EQ(lockedCells(game), lockedCells(again));
        locksHold(again);

        // What is left to place goes where it belongs.
        for (int i = 0; i < 4; ++i)
            if (!again.IsWordUsed(i)) drop(again, i, again.GetWordStart(i), again.IsWordDown(i) ? DIR_VERTICAL : DIR_HORIZONTAL);
        EXPECT_TRUE(again.CheckWin()) << gridOf(again);
    }
}

// A block's word locks hold together as play leaves them: a word keeps its lock only where the
// block puts it on its own slot, and all its letters are locked with it.
TEST_F(FitwordTest, LockedWordsReadBackOnlyOnTheirSlotsWithTheirLetters) {
    struct Case {
        const char* name;
        int word;
        std::vector<u8> box;
        std::vector<int> cellsLocked;  // in the block
        std::string grid;
        bool locked;
        std::vector<int> cellsLockedAfter;
    };
    const std::vector<u8> none = {255, 255, 255, 255};
    const Case cases[] = {
        {"locked and not placed", TOAD, none, {7, 12, 17}, "...##/.#O##/..A../##D##", false, {7, 12, 17}},
        {"locked on another word's slot", BAT, {0, 0, 2, 0}, {}, "B..##/A#.##/T..../##.##", false, {}},
        {"locked on its own slot with one letter locked", TOAD, {0, 2, 3, 2}, {7}, "..T##/.#O##/..A../##D##", true,
         {2, 7, 12, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLFitword game;
        start(game, fourByFive(), QL_GAMEMODE_TOURNAMENT);
        Bytes block = state(game);
        ASSERT_EQ(28u, block.size());
        for (size_t k = 0; k < 4; ++k) block[(size_t)(4 * c.word) + k] = c.box[k];
        block[24] = (u8)(1u << c.word);
        for (int cell : c.cellsLocked) block[(size_t)(25 + cell / 8)] |= (u8)(1u << (cell % 8));
        ASSERT_EQ(1, game.LoadPuzzleState(block.data(), (int)block.size()));
        EXPECT_EQ(c.grid, gridOf(game));
        EXPECT_EQ(c.locked, game.IsWordLocked(c.word));
        EXPECT_EQ(c.cellsLockedAfter, lockedCells(game));
    }
}

// ---- The Fast and Fun deal ---------------------------------------------------------------------

TEST_F(FitwordTest, FastAndFunDealsAGridWithUpToFiveWordsTakenOff) {
    struct Case {
        const char* name;
        qtools::FitwordRecord record;
        int removed;  // -1: up to five
    };
    // In the square every letter is shared: no word can go, and every try that finds that out
    // must leave the word whole on the grid, its number on each of its cells.
    const Case cases[] = {
        {"words that share no letter", tenByTen(), 5},
        {"every letter shared", threeByThree(), 0},
    };
    for (const Case& c : cases) {
        for (u32 seed : {1u, 2u, 99u}) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            seedGameRandom(seed);
            QLFitword game;
            start(game, c.record, QL_GAMEMODE_FASTANDFUN);
            const int removed = game.GetNumWords() - game.GetNumWordsUsed();
            if (c.removed >= 0) {
                EXPECT_EQ(c.removed, removed);
            }
            EXPECT_LE(removed, 5);
            const int cells = game.GetNumRows() * game.GetNumCols();
            const std::vector<int> locked = lockedCells(game);
            std::vector<int> shown;
            for (int cell = 0; cell < cells; ++cell) {
                EXPECT_FALSE(game.IsCellLocked(cell)) << "nothing counts as locked in Fast and Fun";
                if (game.GetUserLetter(cell) == ' ') continue;
                shown.push_back(cell);
                EXPECT_EQ(game.GetLetter(cell), game.GetUserLetter(cell));
            }
            EXPECT_EQ(shown, locked) << "every dealt letter is locked";
            for (int i = 0; i < game.GetNumWords(); ++i) {
                EXPECT_EQ(game.IsWordUsed(i), game.IsWordLocked(i)) << i;
                if (!game.IsWordUsed(i)) {
                    EXPECT_FALSE(game.CheckWord(i)) << "word " << i << " was taken off";
                    continue;
                }
                for (int k = 0; k < (int)strlen(game.GetWord(i)); ++k) {
                    const QLFitword::Cell& cell = game.GetCell(game.GetWordStart(i) + k * (game.IsWordDown(i) ? game.GetNumCols() : 1));
                    EXPECT_EQ(i, game.IsWordDown(i) ? cell.wordIndexD : cell.wordIndexA) << "dealt word " << i << ", letter " << k;
                }
            }

            // The same seed deals the same grid.
            seedGameRandom(seed);
            QLFitword again;
            start(again, c.record, QL_GAMEMODE_FASTANDFUN);
            EXPECT_EQ(gridOf(game), gridOf(again));
        }
    }
}

// ---- Placement ---------------------------------------------------------------------------------

TEST_F(FitwordTest, PlacementTable) {
    struct Case {
        const char* name;
        int mode;
        std::vector<std::pair<int, int>> before;  // drops first (word, cell)
        int word, cell;
        eDirection dir;
        std::pair<bool, bool> answers;
        Effects effects;
        int errors;
        std::string signals;
        Words used;
        std::string grid;
    };
    const int simply = QL_GAMEMODE_SIMPLYPUZZLE, h2h = QL_GAMEMODE_HEADTOHEAD;
    const Case cases[] = {
        {"across, the only run of its length", simply, {}, BAT, 1, DIR_NONE, {false, true}, {25, 16}, 0, "V", {BAT},
         "BAT##/.#.##/...../##.##"},
        {"down, the only run longer than one", simply, {}, BAR, 5, DIR_NONE, {false, true}, {25, 16}, 0, "V", {BAR},
         "B..##/A#.##/R..../##.##"},
        {"both runs of its length: across, on the wrong slot", simply, {}, BAR, 0, DIR_NONE, {false, true}, {25, 17}, 1,
         "I", {BAR}, "BAR##/.#.##/...../##.##"},
        {"across too long, down of its length", simply, {}, TOAD, 12, DIR_NONE, {false, true}, {25, 16}, 0, "V", {TOAD},
         "..T##/.#O##/..A../##D##"},
        {"a block", simply, {}, BAT, 3, DIR_NONE, {false, false}, {}, 0, "", {}, "...##/.#.##/...../##.##"},
        {"no run of its length", simply, {}, TOAD, 11, DIR_NONE, {false, false}, {24, 24}, 0, "", {},
         "...##/.#.##/...../##.##"},
        {"down asked for: no sound on the first call", simply, {}, BAT, 0, DIR_VERTICAL, {false, true}, {17}, 1, "I",
         {BAT}, "B..##/A#.##/T..../##.##"},
        {"across asked for where the run is one cell", simply, {}, BAR, 5, DIR_HORIZONTAL, {false, false}, {}, 0, "",
         {}, "...##/.#.##/...../##.##"},
        {"moved to its right slot: the old place shatters, then right, one error paid back", simply, {{BAR, 0}}, BAR, 5,
         DIR_NONE, {false, true}, {25, 19, 16}, 0, "V", {BAR}, "B..##/A#.##/R..../##.##"},
        {"over the word that holds the run", simply, {{BAR, 0}}, BAT, 0, DIR_NONE, {false, true}, {25, 16}, 0, "V", {BAT},
         "BAT##/.#.##/...../##.##"},
        {"Head to Head, right: locked", h2h, {}, BAT, 1, DIR_NONE, {false, true}, {25, 16}, 0, "V", {BAT},
         "BAT##/.#.##/...../##.##"},
        {"Head to Head, wrong: refused, nothing written", h2h, {}, BAR, 0, DIR_NONE, {false, true}, {25, 17}, 1, "I", {},
         "...##/.#.##/...../##.##"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLFitword game;
        start(game, fourByFive(), c.mode);
        for (const auto& [word, cell] : c.before) drop(game, word, cell);
        rulesfixtures::EntrySignals signals(game);
        EffectRecorder recorder;
        EXPECT_EQ(c.answers, drop(game, c.word, c.cell, c.dir));
        EXPECT_EQ(c.effects, recorder.ids());
        EXPECT_EQ(c.errors, game.GetNumErrors());
        EXPECT_EQ(c.signals, signals.got);
        EXPECT_EQ(c.used, usedOf(game));
        EXPECT_EQ(c.grid, gridOf(game));
        EXPECT_FALSE(game.IsClashes());
        EXPECT_EQ(c.mode == h2h && c.signals == "V", game.IsWordLocked(c.word));
    }
}

TEST_F(FitwordTest, HeadToHeadRefusalKeepsThePlacementPending) {
    QLFitword game;
    start(game, fourByFive(), QL_GAMEMODE_HEADTOHEAD);
    drop(game, BAR, 0);
    EffectRecorder recorder;
    // The next drop on the same run goes straight to the judgement.
    EXPECT_TRUE(game.PlaceWord(1, DIR_NONE, false));
    EXPECT_EQ((Effects{17}), recorder.ids());
    EXPECT_EQ(2, game.GetNumErrors());
}

TEST_F(FitwordTest, AWordOverAnotherWordsLetterLeavesItsOtherLettersAsClashes) {
    QLFitword game;
    start(game, fourByFive(), QL_GAMEMODE_SIMPLYPUZZLE);
    drop(game, ROADS, 11);
    drop(game, TOAD, 7);
    ASSERT_EQ((Words{ROADS, TOAD}), usedOf(game));
    rulesfixtures::EntrySignals signals(game);
    EffectRecorder recorder;
    // BAR across the top overwrites TOAD's T with its R.
    drop(game, BAR, 0);
    EXPECT_EQ((Effects{25, 19, 19}), recorder.ids());
    EXPECT_TRUE(game.IsClashes());
    EXPECT_EQ("I", signals.got);
    EXPECT_EQ((Words{ROADS, BAR}), usedOf(game));
    EXPECT_EQ("BAR##/.#O##/ROADS/##D##", gridOf(game));
    // TOAD's letters that belong to no other word are the clash cells; its A stays with ROADS.
    for (int cell = 0; cell < 20; ++cell) EXPECT_EQ(cell == 7 || cell == 17, game.IsClash(cell)) << cell;
    game.ClearClashes();
    EXPECT_FALSE(game.IsClashes());
    EXPECT_EQ("BAR##/.#.##/ROADS/##.##", gridOf(game));
}

TEST_F(FitwordTest, ALockedLetterThatDiffersRefusesTheDrop) {
    QLFitword game;
    start(game, fourByFive(), QL_GAMEMODE_SIMPLYPUZZLE);
    drop(game, BAT, 1);
    game.LockCell(2);
    EffectRecorder recorder;
    EXPECT_EQ(std::make_pair(false, false), drop(game, BAR, 0));
    EXPECT_EQ((Effects{25, 25}), recorder.ids());
    EXPECT_EQ("BAT##/.#.##/...../##.##", gridOf(game));
    EXPECT_EQ((Words{BAT}), usedOf(game));
}

// A locked cell keeps its letter but not the number of a word that leaves it: dropping a word
// there later must not take that word off wherever it has gone.
TEST_F(FitwordTest, AWordThatLeavesALockedCellTakesItsNumberWithIt) {
    QLFitword game;
    start(game, fourByFive(), QL_GAMEMODE_SIMPLYPUZZLE);
    seedGameRandomDrawing({{4, BAT}, {3, 0}});  // a one-letter hint: BAT's B
    game.Hint(0);
    ASSERT_TRUE(game.IsCellLocked(0));
    drop(game, BAR, 0);  // across, on BAT's slot
    EXPECT_TRUE(game.IsCellLocked(0));
    drop(game, BAR, 5);  // moved down to its own
    EXPECT_EQ(-1, game.GetCell(0).wordIndexA);
    EffectRecorder recorder;
    drop(game, BAT, 1);
    EXPECT_EQ((Effects{25, 16}), recorder.ids());
    EXPECT_EQ("BAT##/A#.##/R..../##.##", gridOf(game));
    EXPECT_EQ((Words{BAR, BAT}), usedOf(game));
    EXPECT_TRUE(game.IsCellLocked(0));
}

// A letter a hint locked belongs to no word's lock: a wrong word dropped on its slot, over the
// same letter, takes the hinted word's place there but not the letter's lock, which the player
// paid for. It stays through whatever follows, and a reset leaves it alone on the grid.
TEST_F(FitwordTest, AOneLetterHintKeepsItsLockUnderAWrongWordOnItsSlot) {
    using Then = void (*)(QLFitword&);
    const Then leave = [](QLFitword&) {};
    // As the widget takes a placed word off.
    const Then takeOff = [](QLFitword& g) {
        if (g.RemoveWordFromGrid(BAR)) g.RemoveUsedWord(BAR);
    };
    const Then moveDown = [](QLFitword& g) { drop(g, BAR, 5); };
    struct Case {
        const char* name;
        bool reloaded;  // saved and loaded into the puzzle freshly set, before then
        Then then;
        std::string grid;  // before the reset
    };
    const Case cases[] = {
        {"left there", false, leave, "BAR##/.#.##/...../##.##"},
        {"taken off", false, takeOff, "B..##/.#.##/...../##.##"},
        {"moved down to its own slot", false, moveDown, "B..##/A#.##/R..../##.##"},
        {"saved and loaded", true, leave, "BAR##/.#.##/...../##.##"},
        {"saved and loaded, then taken off", true, takeOff, "B..##/.#.##/...../##.##"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLFitword game, again;
        start(game, fourByFive(), QL_GAMEMODE_SIMPLYPUZZLE);
        seedGameRandomDrawing({{4, BAT}, {3, 0}});  // a one-letter hint: BAT's B
        game.Hint(0);
        drop(game, BAR, 0);  // across, on BAT's slot: wrong, over the hinted B
        ASSERT_EQ((Words{BAR}), usedOf(game));
        QLFitword* after = &game;
        if (c.reloaded) {
            const Bytes block = state(game);
            start(again, fourByFive(), QL_GAMEMODE_SIMPLYPUZZLE);
            ASSERT_EQ(1, again.LoadPuzzleState(block.data(), (int)block.size()));
            after = &again;
        }
        c.then(*after);
        EXPECT_EQ(c.grid, gridOf(*after));
        EXPECT_EQ((std::vector<int>{0}), lockedCells(*after));
        after->Reset(false);
        EXPECT_EQ("B..##/.#.##/...../##.##", gridOf(*after));
        EXPECT_TRUE(after->IsCellLocked(0));
    }
}

// In Fast and Fun no letter counts as locked: a word dropped over a dealt word takes its place.
TEST_F(FitwordTest, FastAndFunDropOverADealtWord) {
    QLFitword game;
    int removed, dealt;
    ASSERT_NO_FATAL_FAILURE(dealTenByTen(game, removed, dealt));
    const int dealtCell = game.GetWordStart(dealt);
    EffectRecorder recorder;
    EXPECT_EQ(std::make_pair(false, true), drop(game, removed, dealtCell));
    EXPECT_EQ((Effects{25, 17}), recorder.ids());
    EXPECT_FALSE(game.IsWordUsed(dealt));
    EXPECT_TRUE(game.IsWordUsed(removed));
    EXPECT_EQ(game.GetWord(removed)[3], game.GetUserLetter(dealtCell + 3));
    EXPECT_EQ(1, game.GetNumErrors());
    // The dealt word is back on the list, free to be carried again.
    EXPECT_TRUE(carriable(game, dealt));
    // A dealt letter overwritten is an error like any other.
    game.RemoveErrors();
    EXPECT_EQ(' ', game.GetUserLetter(dealtCell + 3));
    for (int i = 0; i < game.GetNumWords(); ++i)
        if (carriable(game, i)) dropOnSlot(game, i);
    EXPECT_TRUE(game.CheckWin()) << gridOf(game);
}

// Fast and Fun: a dealt word written over loses its cells' locks with its own, so that neither a
// reset nor a load brings its letters back under the word that took its place or on its slot.
TEST_F(FitwordTest, FastAndFunADealtWordWrittenOverLeavesNoLockedCells) {
    enum FollowUp { kReset, kSavedAndLoaded };
    for (const FollowUp followUp : {kReset, kSavedAndLoaded}) {
        SCOPED_TRACE(followUp == kReset ? "reset" : "saved and loaded");
        QLFitword game;
        int removed, dealt;
        ASSERT_NO_FATAL_FAILURE(dealTenByTen(game, removed, dealt));
        const int slot = game.GetWordStart(dealt);
        ASSERT_TRUE(game.IsWordLocked(dealt));
        drop(game, removed, slot);
        ASSERT_FALSE(game.IsWordUsed(dealt));
        const std::vector<int> locked = lockedCells(game);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(0, std::count(locked.begin(), locked.end(), slot + k)) << "cell " << slot + k;

        std::string expected = gridOf(game);
        Words used = usedOf(game);
        std::sort(used.begin(), used.end());
        QLFitword again;
        QLFitword* after = &game;
        if (followUp == kReset) {
            game.Reset(false);
            // Only the locked words stay: the slot is empty again.
            for (int k = 0; k < 4; ++k) expected[(size_t)(slot + k + slot / 10)] = '.';
        } else {
            const Bytes block = state(game);
            start(again, tenByTen(), QL_GAMEMODE_FASTANDFUN);
            ASSERT_EQ(1, again.LoadPuzzleState(block.data(), (int)block.size()));
            after = &again;
            Words read = usedOf(again);
            std::sort(read.begin(), read.end());
            EXPECT_EQ(used, read);
        }
        EXPECT_EQ(expected, gridOf(*after));
        EXPECT_FALSE(after->IsWordUsed(dealt));
        EXPECT_FALSE(after->IsWordLocked(dealt));
    }
}

// Fast and Fun, two open words of one length dropped on each other's slots, each keeping a right
// letter that it shares with the dealt OTTO. The verdict sends both back to the list, the shared
// letters staying, and they can be placed right.
TEST_F(FitwordTest, FastAndFunSwappedWordsSharingADealtLetterGoBackToTheList) {
    // The first deal that leaves OTTO and takes both other words off.
    std::unique_ptr<QLFitword> dealt;
    for (u32 seed = 1; seed < 1000; ++seed) {
        seedGameRandom(seed);
        dealt = std::make_unique<QLFitword>();
        start(*dealt, doors(), QL_GAMEMODE_FASTANDFUN);
        if (!carriable(*dealt, OTTO) && carriable(*dealt, DOOR) && carriable(*dealt, BOWL)) break;
    }
    QLFitword& game = *dealt;
    ASSERT_EQ(".O../#T##/#T##/.O..", gridOf(game));
    dropOnSlot(game, BOWL, DOOR);
    dropOnSlot(game, DOOR, BOWL);
    ASSERT_EQ("BOWL/#T##/#T##/DOOR", gridOf(game));
    ASSERT_TRUE(game.IsGridFull());
    EXPECT_FALSE(game.CheckWin());
    game.RemoveErrors();
    EXPECT_EQ(".O../#T##/#T##/.O..", gridOf(game));
    EXPECT_EQ((Words{OTTO}), usedOf(game));
    EXPECT_TRUE(carriable(game, DOOR));
    EXPECT_TRUE(carriable(game, BOWL));
    dropOnSlot(game, DOOR);
    dropOnSlot(game, BOWL);
    EXPECT_TRUE(game.CheckWin()) << gridOf(game);
}

// Fast and Fun on every easy Fitword of the sample disc, over several deals: each pair of open
// words of one length dropped on each other's slots, the other open words on their own, and the
// grid filled with what the player can still pick up; the verdict's words go back to the list,
// and those can then be placed right and the puzzle won. Nothing may stand in the way: a word
// left counted as placed but wrong, or off the grid but locked, could never be moved again.
TEST_F(FitwordTest, EveryFastAndFunDealOfTheSampleDiscCanBeFinishedAfterTwoWordsAreSwapped) {
    FixtureDisc disc;
    std::vector<FitwordData> puzzles;
    sampledisc::forEachPuzzle(disc, PUZZLE_TYPE_FITWORD, 0, [&](Puzzle& puzzle, int) {
        puzzles.push_back(*static_cast<FitwordPuzzle&>(puzzle).m_fitword);
    });
    ASSERT_FALSE(puzzles.empty());
    const QuietReports quiet;
    int swaps = 0, wrongVerdicts = 0;
    for (const FitwordData& data : puzzles) {
        for (u32 seed = 1; seed <= 64; ++seed) {
            auto deal = [&] {
                seedGameRandom(seed);
                auto game = std::make_unique<QLFitword>();
                game->SetPuzzle(&data, QL_GAMEMODE_FASTANDFUN);
                game->Play();
                return game;
            };
            const std::unique_ptr<QLFitword> dealt = deal();
            const int words = dealt->GetNumWords();
            for (int a = 0; a < words; ++a) {
                for (int b = a + 1; b < words; ++b) {
                    if (!carriable(*dealt, a) || !carriable(*dealt, b) || strlen(data.words(a).word) != strlen(data.words(b).word))
                        continue;
                    const std::string where = "Fitword " + std::to_string(data.puzzleID) + " (language " +
                                              std::to_string(data.language) + "), seed " + std::to_string(seed) + ": " +
                                              data.words(a).word + " and " + data.words(b).word;
                    ++swaps;
                    const std::unique_ptr<QLFitword> game = deal();
                    dropOnSlot(*game, a, b);
                    dropOnSlot(*game, b, a);
                    for (int i = 0; i < words; ++i)
                        if (i != a && i != b && carriable(*dealt, i) && carriable(*game, i)) dropOnSlot(*game, i);
                    // Then what the player can still pick up, each on its own slot, until the grid
                    // is full: the words the swap took off, where it left room for them.
                    bool stuck = false;
                    for (int round = 0; round <= 2 * words && !game->IsGridFull() && !stuck; ++round) {
                        int next = 0;
                        while (next < words && !carriable(*game, next)) ++next;
                        stuck = next == words;
                        if (!stuck) dropOnSlot(*game, next);
                    }
                    ASSERT_TRUE(game->IsGridFull()) << where << ": no word to fill " << gridOf(*game);
                    if (!game->CheckWin()) {
                        ++wrongVerdicts;
                        game->RemoveErrors();
                    }
                    for (int i = 0; i < words; ++i) {
                        if (game->IsWordUsed(i)) continue;
                        ASSERT_FALSE(game->IsWordLocked(i)) << where << ": word " << i << " is off the grid but locked";
                        dropOnSlot(*game, i);
                    }
                    ASSERT_TRUE(game->CheckWin()) << where << ": " << gridOf(*game);
                }
            }
        }
    }
    // The disc gives swaps that stand until the verdict, which the test is about.
    EXPECT_GT(wrongVerdicts, 0) << swaps << " swaps";
}

TEST_F(FitwordTest, ResetKeepsTheClockHintsAndLockedWords) {
    QLFitword game;
    start(game, fourByFive(), QL_GAMEMODE_TOURNAMENT);
    drop(game, BAT, 1);
    drop(game, BAR, 0);  // over BAT, wrong: an error
    seedGameRandomDrawing({{3, 1}});  // ROADS among BAT, ROADS and TOAD
    game.Hint(2);
    ASSERT_TRUE(game.IsWordLocked(ROADS));
    game.Tick(12.0f);
    game.Reset(false);
    EXPECT_EQ(12.0f, game.GetTime());
    EXPECT_EQ(2, game.GetHintsLeft()[2]);
    EXPECT_EQ(0, game.GetNumErrors());
    EXPECT_EQ("...##/.#.##/ROADS/##.##", gridOf(game));
    EXPECT_EQ((Words{ROADS}), usedOf(game));
    EXPECT_EQ(-1, game.GetSelectedWord());
    game.Reset(true);
    EXPECT_EQ(0.0f, game.GetTime());
}

// ---- The state block ---------------------------------------------------------------------------

TEST_F(FitwordTest, StateBlockBytes) {
    QLFitword game;
    start(game, fourByFive(), QL_GAMEMODE_TOURNAMENT);
    drop(game, BAT, 1);
    drop(game, TOAD, 7);
    seedGameRandomDrawing({{2, 1}});  // BAR among ROADS and BAR
    game.Hint(2);
    game.Tick(90.5f);
    const Bytes expected = {
        0,   0,   0,   2,                // BAT across the top
        255, 255, 255, 255,              // ROADS not placed
        0,   0,   2,   0,                // BAR down the left
        0,   2,   3,   2,                // TOAD down from row 0, column 2
        0,   0x42, 0xB5, 0x00, 0x00,     // no errors, 90.5 s
        7,   5,   2,                     // hints left
        0x04,                            // word 2 locked
        0x21, 0x04, 0x00,                // cells 0, 5 and 10 locked
    };
    EXPECT_EQ(expected, state(game));
}

TEST_F(FitwordTest, StateBlockSizeAndShortBuffers) {
    QLFitword game;
    start(game, tenByTen(), QL_GAMEMODE_TOURNAMENT);
    EXPECT_EQ(104, game.SavePuzzleState(nullptr, 0));
    Bytes area(210, 0xEE);
    EXPECT_EQ(0, game.SavePuzzleState(area.data(), 103));
    EXPECT_EQ(Bytes(210, 0xEE), area) << "nothing written";
    EXPECT_EQ(104, game.SavePuzzleState(area.data(), 104));
    EXPECT_EQ(104, game.SavePuzzleState(area.data(), 210));
    EXPECT_EQ(Bytes(106, 0xEE), Bytes(area.begin() + 104, area.end()));

    drop(game, 0, 0);
    const Bytes before = state(game);
    EXPECT_EQ(0, game.LoadPuzzleState(nullptr, 0));
    EXPECT_EQ(0, game.LoadPuzzleState(area.data(), 103));
    EXPECT_EQ(before, state(game));
    // The fresh puzzle's block: no word placed.
    ASSERT_EQ(1, game.LoadPuzzleState(area.data(), 210));
    EXPECT_EQ(0, game.GetNumWordsUsed());
    for (int cell = 0; cell < 100; ++cell) EXPECT_EQ(' ', game.GetUserLetter(cell)) << cell;
}

// What a block brings back, read into the same puzzle freshly dealt; saved again, it comes out
// byte for byte.
TEST_F(FitwordTest, StateRoundTrips) {
    struct Case {
        const char* name;
        qtools::FitwordRecord record;
        void (*play)(QLFitword&);
        std::string grid;
        Words used;
        std::vector<int> lockedCells;
    };
    const Case cases[] = {
        {"a whole-word hint",
         fourByFive(),
         [](QLFitword& g) {
             drop(g, BAT, 1);
             seedGameRandomDrawing({{3, 1}});  // BAR among ROADS, BAR and TOAD
             g.Hint(2);
         },
         "BAT##/A#.##/R..../##.##",
         {BAT, BAR},
         {0, 5, 10}},
        // HOUSE completed by a hint at positions 1 and 3 is locked whole, across the top.
        {"HOUSE hinted at positions 1 and 3",
         house(),
         [](QLFitword& g) {
             drop(g, 1, 5);
             drop(g, 2, 7);
             drop(g, 3, 9);
             seedGameRandom(4);
             g.Hint(1);
             ASSERT_TRUE(g.IsWordUsed(0));
         },
         "HOUSE/A#P#L/T#S#K",
         {0, 1, 2, 3},
         {0, 1, 2, 3, 4}},
        // ARE's letters all belong to down words too, so taking it off takes only its number: it
        // is saved as its own slot, which holds it right.
        {"a placed word without its number",
         threeByThree(),
         [](QLFitword& g) {
             drop(g, 0, 0);
             drop(g, 1, 3);
             drop(g, 2, 6);
             ASSERT_FALSE(g.RemoveWordFromGrid(1));
             ASSERT_TRUE(g.IsWordUsed(1));
         },
         "COW/ARE/TEN",
         {0, 1, 2, 3, 4, 5},
         {}},
        // BAR's hinted A stays locked when BAR goes across the top: BAR comes back across the
        // top, the A without a word.
        {"a word moved off a hint-locked cell",
         fourByFive(),
         [](QLFitword& g) {
             drop(g, BAT, 1);
             seedGameRandomDrawing({{3, 1}, {2, 0}});  // BAR among ROADS, BAR and TOAD; its A
             g.Hint(0);
             ASSERT_TRUE(g.IsCellLocked(5));
             ASSERT_FALSE(g.IsWordUsed(BAR));
             drop(g, BAR, 0);
         },
         "BAR##/A#.##/...../##.##",
         {BAR},
         {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLFitword game;
        start(game, c.record, QL_GAMEMODE_TOURNAMENT);
        c.play(game);
        game.Tick(33.0f);
        const Bytes block = state(game);

        QLFitword again;
        start(again, c.record, QL_GAMEMODE_TOURNAMENT);
        ASSERT_EQ(1, again.LoadPuzzleState(block.data(), (int)block.size()));
        EXPECT_EQ(c.grid, gridOf(again));
        EXPECT_EQ(c.used, usedOf(again));
        EXPECT_EQ(c.lockedCells, lockedCells(again));
        for (int i = 0; i < game.GetNumWords(); ++i) EXPECT_EQ(game.IsWordLocked(i), again.IsWordLocked(i)) << i;
        EXPECT_EQ(33.0f, again.GetTime());
        for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(game.GetHintsLeft()[kind], again.GetHintsLeft()[kind]);
        EXPECT_EQ(block, state(again));
    }
}

// The block holds the error count in a byte: counts past it are kept as 255, never wrapped round
// to few or none (which the Tournament would pay its no-error bonus for).
TEST_F(FitwordTest, ErrorCountsPastAByteAreSavedAs255) {
    for (int errors : {255, 256, 300}) {
        SCOPED_TRACE(std::to_string(errors) + " errors");
        QLFitword game;
        start(game, threeByThree(), QL_GAMEMODE_TOURNAMENT);
        for (int k = 0; k < errors; ++k) drop(game, 1, 0);  // ARE on COW's row, again and again
        ASSERT_EQ(errors, game.GetNumErrors());
        const Bytes block = state(game);
        QLFitword again;
        start(again, threeByThree(), QL_GAMEMODE_TOURNAMENT);
        ASSERT_EQ(1, again.LoadPuzzleState(block.data(), (int)block.size()));
        EXPECT_EQ(255, again.GetNumErrors());
    }
}

TEST_F(FitwordTest, HostileBlocksAreRefusedWithTheGameUnchanged) {
    // The 4x5 puzzle in the Tournament: 16 bytes of boxes, then errors, clock, hints, one byte of
    // word locks and three of cell locks.
    const Bytes fresh = [&] {
        QLFitword g;
        start(g, fourByFive(), QL_GAMEMODE_TOURNAMENT);
        return state(g);
    }();
    ASSERT_EQ(28u, fresh.size());
    struct Case {
        const char* name;
        std::vector<std::pair<size_t, u8>> changes;
    };
    const Case cases[] = {
        {"a box below the grid", {{4, 4}, {5, 0}, {6, 4}, {7, 4}}},
        {"a box right of the grid", {{4, 2}, {5, 0}, {6, 2}, {7, 5}}},
        {"a locked word past the last", {{24, 0x10}}},
        {"a locked cell past the last", {{27, 0x10}}},
        {"a clock that is no number", {{17, 0x7F}, {18, 0xC0}}},
        {"a clock below zero", {{17, 0xBF}, {18, 0x80}}},
        {"more hints than the puzzle began with", {{22, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLFitword game;
        start(game, fourByFive(), QL_GAMEMODE_TOURNAMENT);
        drop(game, BAT, 1);
        game.Tick(5.0f);
        const Bytes before = state(game);
        Bytes block = fresh;
        for (const auto& [at, value] : c.changes) block[at] = value;
        EXPECT_EQ(0, game.LoadPuzzleState(block.data(), (int)block.size()));
        EXPECT_EQ(before, state(game));
        EXPECT_EQ("BAT##/.#.##/...../##.##", gridOf(game));
    }
}

// A box inside the grid that is neither the word's own slot nor a whole run of white cells of its
// length leaves the word off; the rest of the block is taken.
TEST_F(FitwordTest, BoxesThatAreNoRunLeaveTheirWordOff) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::vector<u8>>> boxes;  // word, box
        std::string grid;
    };
    const std::string empty = "...##/.#.##/...../##.##";
    const Case cases[] = {
        {"its own slot", {{TOAD, {0, 2, 3, 2}}}, "..T##/.#O##/..A../##D##"},
        {"another whole run of its length", {{BAT, {0, 0, 2, 0}}}, "B..##/A#.##/T..../##.##"},
        {"a diagonal", {{TOAD, {0, 0, 3, 3}}}, empty},
        {"too short", {{TOAD, {0, 2, 2, 2}}}, empty},
        {"over blocks", {{TOAD, {3, 0, 3, 3}}}, empty},
        {"part of a longer run", {{TOAD, {2, 0, 2, 3}}}, empty},
        {"backwards", {{TOAD, {3, 2, 0, 2}}}, empty},
        {"a box with one byte of none", {{TOAD, {0, 2, 255, 2}}}, empty},
        {"along a word read before it", {{BAT, {0, 0, 0, 2}}, {BAR, {0, 0, 0, 2}}}, "BAT##/.#.##/...../##.##"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLFitword game;
        start(game, fourByFive(), QL_GAMEMODE_TOURNAMENT);
        Bytes block = state(game);
        for (const auto& [word, box] : c.boxes)
            for (size_t k = 0; k < 4; ++k) block[(size_t)(4 * word) + k] = box[k];
        block[16] = 3;  // errors
        ASSERT_EQ(1, game.LoadPuzzleState(block.data(), (int)block.size()));
        EXPECT_EQ(c.grid, gridOf(game));
        EXPECT_EQ(3, game.GetNumErrors());
    }
}

} // namespace
