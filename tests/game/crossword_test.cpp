// The Crossword rules: clue numbers, selection, placing and judging answers, hints, Fast and
// Fun's deal, the restart, the clock and countdown, and the state block, including blocks that
// must be refused.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "crossword_fixtures.h"
#include "effect_recorder.h"
#include "game_random.h"
#include "puzzlerules_fixtures.h"
#include "qlcrossword.h"
#include "qlgametypes.h"
#include "qlkeyboard.h"
#include "qlpuzzlestate.h"

namespace {

using namespace Tarko_lib;
using Bytes = std::vector<u8>;
using Effects = std::vector<int>;

// Drives a QLCrossword through its public calls and compares what it then reports with grids small
// enough to work out by hand. start() turns a record into puzzle data on the shelf, sets it and
// begins play; place() and openAnswer() then act for the player, the second filling the game's
// keyboard that Hint() reads. row(), used() and state() read the letters, the answered words and
// the saved bytes back. The selection links these steps: a clue must be selected before
// openAnswer(), and place() selects its own.
class CrosswordTest : public ::testing::Test {
protected:
    // The puzzle data lives only until this returns, while the tests go on using the game. A test
    // that needs the game set but not yet running, or set again and again, calls SetPuzzle itself
    // instead.
    void start(QLCrossword& game, const qtools::CrosswordRecord& record, int mode, int language = -1) {
        const CrosswordData data = shelf.crossword(record, 0, language);
        game.SetPuzzle(&data, mode);
        game.Play();
    }
    // The keyboard as the answer screen opens for the selected word: the word's letters from the
    // grid, its locked cells locked, the cursor before the first cell.
    static void openAnswer(QLCrossword& game) {
        // This is the game's own keyboard, the one Hint() works on, so what is set here decides
        // which letter the next hint looks at. Locks left from an earlier word are wiped first, or
        // they would show up on this word's cells.
        QLKeyboard* kb = game.GetKeyboard();
        memset(kb->m_locked, 0, sizeof kb->m_locked);
        const int n = (int)strlen(game.GetWord(game.GetSelectedClue()));
        kb->SetMaxStringLength(n);
        std::string answer;
        for (int i = 0; i < n; ++i) {
            // A down word steps a whole row at a time: TOAD starts at cell 2 in a grid of 5
            // columns, so its letters come from cells 2, 7, 12 and 17. An across word steps by 1.
            const int cell = game.GetFirstCell() + i * (game.GetDirection() ? game.GetNumCols() : 1);
            answer += game.GetUserLetter(cell);
            if (game.IsCellLocked(cell)) kb->SetLockedCells(i);
        }
        kb->SetString(answer.c_str());
        // With the cursor at -1 the letter after it is position 0, so the first hint looks at the
        // word's first letter.
        kb->SetCursorPos(-1);
    }
    // Selects word i and places an answer along its direction.
    static int place(QLCrossword& game, int word, const char* answer) {
        // The selection must come first, because the start cell and the direction passed on are
        // read from the selected clue. PlaceWord's result is handed back: 1 for an answer taken, 0
        // for a call that placed nothing.
        game.SelectClue(word);
        return game.PlaceWord(answer, game.GetFirstCell(), game.GetDirection() ? DIR_VERTICAL : DIR_HORIZONTAL);
    }
    // Blank cells and blocks both read as a space, so the top row of batRoads with BAT placed
    // gives "BAT  ".
    static std::string row(QLCrossword& game, int first, int count) {
        std::string letters;
        for (int c = first; c < first + count; ++c) letters += game.GetUserLetter(c);
        return letters;
    }
    // Each save also checks the size query: a null buffer of length 0 must report the same number
    // of bytes as the real save writes.
    static Bytes state(QLCrossword& game) {
        Bytes b = rulesfixtures::savedState(game);
        EXPECT_EQ(game.SavePuzzleState(nullptr, 0), (int)b.size());
        return b;
    }
    // The indexes come out in ascending order whatever order the words were answered in, so
    // expected lists must be sorted too.
    static std::vector<int> used(const QLCrossword& game) {
        std::vector<int> words;
        for (int i = 0; i < game.GetNumWords(); ++i)
            if (game.IsClueUsed(i)) words.push_back(i);
        return words;
    }

    // As a fixture member the shelf outlives every game, since the games are locals of the test
    // bodies.
    rulesfixtures::RecordShelf shelf;
};

// ---- Numbers and selection ---------------------------------------------------------------------

TEST_F(CrosswordTest, WordsBeginningOnOneCellShareANumberWhenListedSideBySide) {
    struct Case {
        const char* name;
        qtools::CrosswordRecord record;
        std::vector<int> numbers;
    };
    // Only neighbours in the list share a number. BAT and BAR are words 0 and 1 and both start on
    // cell 0, so both get 1. In tenByTen the first row and the first column also start on cell 0,
    // but they are words 0 and 10, so they get 1 and 11.
    const Case cases[] = {
        {"across and down from cell 0, then two more", cwfixture::batRoads(), {1, 1, 2, 3}},
        {"a row's and a column's word from cell 0 apart in the list", cwfixture::tenByTen(),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"one down word", cwfixture::noAcross(), {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLCrossword game;
        start(game, c.record, QL_GAMEMODE_SIMPLYPUZZLE);
        std::vector<int> numbers;
        for (int i = 0; i < game.GetNumWords(); ++i) numbers.push_back(game.GetNumberedCell(i));
        EXPECT_EQ(c.numbers, numbers);
    }
}

TEST_F(CrosswordTest, ACellPressSelectsItsAcrossWordThenTogglesToItsDownWord) {
    QLCrossword game;
    start(game, cwfixture::batRoads(), QL_GAMEMODE_SIMPLYPUZZLE);
    EXPECT_EQ(0, game.GetSelectedClue()) << "the first across word to begin with";
    struct Step {
        int cell;
        int clue;  // selected after the press
        bool down;
    };
    // The steps run on one game, so each starts from the selection the step before left. That is
    // why the first press on cell 0 goes down, BAT being selected, while the first press on cell
    // 12 goes across, neither of its words being selected.
    const Step steps[] = {
        {0, 1, true},    // BAT is selected already: its down word
        {0, 0, false},   // and back
        {0, 1, true},
        {12, 3, false},  // a crossing cell whose across word is not selected: across first
        {12, 2, true},
        {17, 2, true},   // down only: stays on TOAD
        {3, 2, true},    // a block keeps the selection
        {1, 0, false},   // across only
        {-1, 0, false},  // off the grid
    };
    for (const Step& s : steps) {
        // The shown list is first set to the wrong side, so the last check passes only if
        // SelectCell sets it again, even for a block or a cell off the grid, where the selection
        // itself does not change.
        game.SetDirectionView(!s.down);
        game.SelectCell(s.cell, DIR_NONE);
        EXPECT_EQ(s.clue, game.GetSelectedClue()) << "cell " << s.cell;
        EXPECT_EQ(s.down, game.GetDirection()) << "cell " << s.cell;
        EXPECT_EQ(s.down, game.GetDirectionView()) << "the shown list follows the selection";
    }
    // The highlight runs along the selected word.
    game.SelectClue(3);
    for (int c = 0; c < 20; ++c) EXPECT_EQ(c >= 10 && c < 15, game.IsHighlight(c)) << c;
    EXPECT_EQ(10, game.GetFirstCell());

    // The recorder must exist before the call, as both messages are logged during it. With nothing
    // selected the first cell and direction read 0 and across, the same as for BAT, so only the
    // clue index of -1 tells the two apart.
    EffectRecorder log;
    game.SelectClue(-1);
    EXPECT_EQ(-1, game.GetSelectedClue());
    EXPECT_EQ(0, game.GetFirstCell());
    EXPECT_FALSE(game.GetDirection());
    for (int c = 0; c < 20; ++c) EXPECT_FALSE(game.IsHighlight(c));
    EXPECT_NE(std::string::npos, log.text().find("Invalid selectclue!\n"));
    EXPECT_NE(std::string::npos, log.text().find("HighlightPossiblePos: Called with no selected clue\n"));
}

TEST_F(CrosswordTest, PuzzlesWithoutWordsOrWithoutAnAcrossWord) {
    QLCrossword none;
    start(none, cwfixture::noWords(), QL_GAMEMODE_FASTANDFUN);  // and no deal to divide by zero
    EXPECT_EQ(-1, none.GetSelectedClue());
    EXPECT_STREQ("No word", none.GetWord(0));
    EXPECT_TRUE(none.IsGridFull());
    EXPECT_TRUE(none.CheckWin()) << "a grid without white cells is won";
    EXPECT_EQ(4, none.GetState());
    EXPECT_EQ(0, none.GetNumCorrect());

    QLCrossword down;
    start(down, cwfixture::noAcross(), QL_GAMEMODE_SIMPLYPUZZLE);
    EXPECT_EQ(-1, down.GetSelectedClue()) << "no across word: nothing selected";
    EXPECT_EQ(1, down.GetNumWordsOfDirection(true));
    EXPECT_EQ(0, down.GetNumWordsOfDirection(false));
    // Cell 1 is the A of CAT and has no across word, so the press goes straight to the down word,
    // index 0.
    down.SelectCell(1, DIR_NONE);
    EXPECT_EQ(0, down.GetSelectedClue());
    down.Reset(false);
    EXPECT_EQ(0, down.GetSelectedClue()) << "a restart without an across word keeps the selection";
}

// ---- Answers -----------------------------------------------------------------------------------

TEST_F(CrosswordTest, PlaceWordJudgesWritesAndCountsErrors) {
    struct Case {
        const char* name;
        int mode;
        std::vector<std::pair<int, const char*>> answers;  // word, answer
        std::string signals;                               // V valid, I invalid
        Effects sounds;
        int errors;
        std::vector<int> used;
        std::string topRow;  // cells 0 to 4 after
        std::vector<int> locked;
    };
    const int qb = QL_GAMEMODE_QUICKBLAST, h2h = QL_GAMEMODE_HEADTOHEAD;
    // In the fourth case the errors run 1, 2, then back to 1 when ROADS is right. In the crossings
    // case BAT has locked cell 0 and ROADS cell 10, so BAR has only cell 5 left to lock, and that
    // is still enough for a signal and a sound.
    const Case cases[] = {
        {"right", qb, {{0, "BAT"}}, "V", {}, 0, {0}, "BAT  ", {}},
        {"wrong: no sound outside Head to Head", qb, {{0, "CAT"}}, "I", {}, 1, {0}, "CAT  ", {}},
        {"a blank: judged wrong, the clue not answered", qb, {{0, "BA "}}, "I", {}, 1, {}, "BA   ", {}},
        {"a right answer takes an error back", qb, {{0, "CAT"}, {0, "CAB"}, {3, "ROADS"}}, "IIV", {}, 1, {0, 3}, "CAB  ", {}},
        {"errors never go below 0", qb, {{0, "BAT"}, {3, "ROADS"}}, "VV", {}, 0, {0, 3}, "BAT  ", {}},
        {"Head to Head: right locks the word", h2h, {{0, "BAT"}}, "V", {16}, 0, {0}, "BAT  ", {0, 1, 2}},
        {"Head to Head: the same word again is no news", h2h, {{0, "BAT"}, {0, "BAT"}}, "V", {16}, 0, {0}, "BAT  ", {0, 1, 2}},
        {"Head to Head: a word locked by crossings but one", h2h, {{0, "BAT"}, {3, "ROADS"}, {1, "BAR"}}, "VVV", {16, 16, 16}, 0,
         {0, 3, 1}, "BAT  ", {0, 1, 2, 5, 10, 11, 12, 13, 14}},
        {"Head to Head: wrong", h2h, {{2, "TOED"}}, "I", {17}, 1, {2}, "  T  ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLCrossword game;
        start(game, cwfixture::batRoads(), c.mode);
        // Both recorders are made after start(), so they hold only what the answers cause.
        // PlaceWord returns 1 even for the repeated Head to Head word, and the missing second V is
        // what shows that nothing new happened.
        rulesfixtures::EntrySignals signals(game);
        EffectRecorder sounds;
        for (const auto& [word, answer] : c.answers) EXPECT_EQ(1, place(game, word, answer));
        EXPECT_EQ(c.signals, signals.got);
        EXPECT_EQ(c.sounds, sounds.ids());
        EXPECT_EQ(c.errors, game.GetNumErrors());
        // The cases list their words in the order they are placed, such as 0, 3, 1, so they are
        // sorted before being compared with used().
        std::vector<int> answered;
        for (int w : c.used) answered.push_back(w);
        std::sort(answered.begin(), answered.end());
        EXPECT_EQ(answered, used(game));
        EXPECT_EQ(c.topRow, row(game, 0, 5));
        std::vector<int> locked;
        for (int cell = 0; cell < 20; ++cell)
            if (game.IsCellLocked(cell)) locked.push_back(cell);
        EXPECT_EQ(c.locked, locked);
    }

    // Calls that place nothing.
    QLCrossword game;
    start(game, cwfixture::batRoads(), qb);
    // A start cell off the grid, a null answer and no direction are each turned down before
    // anything is judged: no signal is sent and the row stays blank.
    rulesfixtures::EntrySignals signals(game);
    EXPECT_EQ(0, game.PlaceWord("BAT", -1, DIR_HORIZONTAL));
    EXPECT_EQ(0, game.PlaceWord(nullptr, 0, DIR_HORIZONTAL));
    EXPECT_EQ(0, game.PlaceWord("BAT", 0, DIR_NONE));
    EXPECT_EQ("", signals.got);
    EXPECT_EQ("     ", row(game, 0, 5));
}

TEST_F(CrosswordTest, AWinNeedsEveryWhiteCellRightAndRemoveErrorsTakesTheWrongOnesOut) {
    QLCrossword game;
    start(game, cwfixture::batRoads(), QL_GAMEMODE_SIMPLYPUZZLE);
    place(game, 0, "BAT");
    place(game, 1, "BAR");
    place(game, 2, "TOAD");
    EXPECT_FALSE(game.IsGridFull());
    // The M lands on cell 13, where D belongs. The grid is now full but not won, so the state
    // stays at 1, still playing, and does not go to 4, complete.
    place(game, 3, "ROAMS");
    EXPECT_TRUE(game.IsGridFull());
    EXPECT_EQ(3, game.GetNumCorrect()) << "ROAMS is not";
    EXPECT_FALSE(game.CheckWin());
    EXPECT_EQ(1, game.GetState());

    // Only cell 13 is blanked. The right letters of ROADS stay, but the word now has a gap and so
    // loses its answered mark, while TOAD, which crosses it at cell 12, keeps its own.
    game.RemoveErrors();
    EXPECT_EQ("ROA S", row(game, 10, 5));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), used(game)) << "the word through the wrong cell is no longer answered";
    place(game, 3, "ROADS");
    EXPECT_TRUE(game.CheckWin());
    EXPECT_EQ(4, game.GetState());
    EXPECT_EQ(4, game.GetNumCorrect());
}

// ---- Hints -------------------------------------------------------------------------------------

TEST_F(CrosswordTest, AHintRevealsAndLocksTheLetterAfterTheCursor) {
    QLCrossword game;
    start(game, cwfixture::batRoads(), QL_GAMEMODE_TOURNAMENT);
    place(game, 0, "BAT");
    game.SelectClue(2);  // TOAD, its T given by BAT
    openAnswer(game);
    QLKeyboard* kb = game.GetKeyboard();

    // The next letter is right already: the cursor moves on, no hint is counted.
    game.Hint();
    EXPECT_EQ(0, kb->GetCursorPos());
    EXPECT_EQ(0, game.GetHintsUsed());
    EXPECT_STREQ("T   ", kb->GetString());

    // The cursor is on 0, so this hint concerns position 1 of TOAD, which is cell 2 + 1 * 5 = 7.
    // The O goes into the keyboard's string and into the grid, and is locked in both.
    game.Hint();
    EXPECT_EQ(1, game.GetHintsUsed());
    EXPECT_EQ(1, kb->GetCursorPos());
    EXPECT_STREQ("TO  ", kb->GetString());
    EXPECT_TRUE(kb->GetLockedCells(1));
    EXPECT_EQ('O', game.GetUserLetter(7));
    EXPECT_TRUE(game.IsCellLocked(7));
    EXPECT_EQ(2, game.GetSelectedClue()) << "the selection stays";

    // A locked answer cell holding a wrong letter: counted, the letter and the lock stay.
    kb->SetString("TX  ");
    // Back on 0, the cursor makes the next hint look at position 1 again. The grid still has its O
    // there, so the hint being counted shows that the letter is judged from the keyboard's string
    // and not from the grid.
    kb->SetCursorPos(0);
    game.Hint();
    EXPECT_EQ(2, game.GetHintsUsed());
    EXPECT_STREQ("TX  ", kb->GetString());

    // The cursor on the last cell: nothing.
    kb->SetCursorPos(3);
    game.Hint();
    EXPECT_EQ(2, game.GetHintsUsed());
    // No selection: nothing.
    game.SelectClue(-1);
    kb->SetCursorPos(-1);
    game.Hint();
    EXPECT_EQ(2, game.GetHintsUsed());
}

// ---- Fast and Fun ------------------------------------------------------------------------------

TEST_F(CrosswordTest, FastAndFunDealsTheGridSolvedButForThreeDistinctWords) {
    struct Case {
        const char* name;
        qtools::CrosswordRecord record;
        int cleared;
    };
    const Case cases[] = {
        {"four words", cwfixture::batRoads(), 3},
        {"twenty words", cwfixture::tenByTen(), 3},
        {"two words: the third pick finds none left", puzzlefixtures::crossword(false), 2},
    };
    for (const Case& c : cases) {
        for (u32 seed : {1u, 7u, 42u, 1234u}) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            // The words to clear are drawn while the game starts, so the seed has to be set before
            // start() for each run to deal the same grid every time.
            seedGameRandom(seed);
            QLCrossword game;
            start(game, c.record, QL_GAMEMODE_FASTANDFUN);
            const int words = game.GetNumWords();
            EXPECT_EQ(words - c.cleared, game.GetCluesUsed());
            std::set<int> kept;
            for (int w : used(game)) kept.insert(w);
            for (int cell = 0; cell < game.GetNumRows() * game.GetNumCols(); ++cell) {
                const qtools::CrosswordCell& k = c.record.cells[(size_t)cell];
                const char letter = game.GetUserLetter(cell);
                // GetCellsDone gives the solution's letter for a cell, or 0 for a block, whatever
                // the player has entered.
                if (game.GetCellsDone(cell) == 0) {
                    EXPECT_EQ(' ', letter);
                    continue;
                }
                // A letter stays where a kept word runs or where two words cross.
                const bool crossing = k.wordIndexA != 255 && k.wordIndexD != 255;
                // An index of 255 means no word runs that way, and it is never in the kept set. If
                // only ROADS is kept in batRoads, cell 0 still shows its B, because BAT and BAR
                // cross there, but cell 1 lies on BAT alone and is blank.
                const bool keptWord = kept.count(k.wordIndexA) || kept.count(k.wordIndexD);
                EXPECT_EQ(crossing || keptWord ? game.GetCellsDone(cell) : ' ', letter) << "cell " << cell;
                EXPECT_EQ(letter != ' ', game.IsCellLocked(cell)) << "every given letter is locked, cell " << cell;
            }
        }
    }
}

// ---- The restart -------------------------------------------------------------------------------

TEST_F(CrosswordTest, ARestartKeepsTheClockHintsAndLockedLettersUnlessAsked) {
    QLCrossword game;
    start(game, cwfixture::batRoads(), QL_GAMEMODE_SIMPLYPUZZLE);
    place(game, 3, "ROADX");
    place(game, 2, "TOAD");
    // Hint every letter of BAR: locked, it stays answered through the restart.
    game.SelectClue(1);
    openAnswer(game);
    // ROADX has already put the R on cell 10, so the three hints reveal B and A and then merely
    // step over the R. A letter stepped over is not locked, which is why the restart below takes
    // it away.
    for (int i = 0; i < 3; ++i) game.Hint();
    EXPECT_EQ(2, game.GetHintsUsed()) << "R was right already";
    game.Tick(10.0f);
    game.SelectClue(2);

    // Letters without a lock go, and with them the answered marks of words left with gaps. The
    // error ROADX caused is forgotten as well, while the clock and the hint count survive because
    // the argument is false.
    game.Reset(false);
    EXPECT_EQ(10.0f, game.GetTime());
    EXPECT_EQ(2, game.GetHintsUsed());
    EXPECT_EQ(0, game.GetNumErrors());
    EXPECT_EQ(1, game.GetState());
    EXPECT_EQ("B    ", row(game, 0, 5));
    EXPECT_EQ('A', game.GetUserLetter(5));
    EXPECT_EQ("     ", row(game, 10, 5)) << "R was typed, not hinted";
    EXPECT_EQ(std::vector<int>{}, used(game)) << "the hints left BAR's R unlocked";
    EXPECT_EQ(0, game.GetSelectedClue()) << "the first across word";

    // Locks that complete a word keep it answered.
    QLCrossword h2h;
    start(h2h, cwfixture::batRoads(), QL_GAMEMODE_HEADTOHEAD);
    // In Head to Head a right answer locks its whole word, so BAT outlasts even a full reset.
    // ROADX was wrong and got no locks, so it is cleared.
    place(h2h, 0, "BAT");
    place(h2h, 3, "ROADX");
    h2h.Reset(true);
    EXPECT_EQ(std::vector<int>{0}, used(h2h));
    EXPECT_EQ("BAT  ", row(h2h, 0, 5));
    EXPECT_EQ(0.0f, h2h.GetTime());
}

// ---- The clock and the countdown ---------------------------------------------------------------

class CrosswordCountdownTest : public CrosswordTest {
protected:
    // The tests set the tournament slot's puzzle type and target time here, and hold the debug key
    // through it.
    rulesfixtures::ActiveProfile profile;
};

// The countdown every timed puzzle shares: by the tournament slot's puzzle type and the mode.
TEST_F(CrosswordCountdownTest, BeatsOnlyForACrosswordSlotInTheTournament) {
    struct Case {
        const char* name;
        int slotType;
        int mode;
        bool beats;
    };
    const Case cases[] = {
        {"a Crossword slot in the Tournament", QL_PUZZLE_CROSSWORD, QL_GAMEMODE_TOURNAMENT, true},
        {"a Fitword slot", QL_PUZZLE_FITWORD, QL_GAMEMODE_TOURNAMENT, false},
        {"Simply Puzzle", QL_PUZZLE_CROSSWORD, QL_GAMEMODE_SIMPLYPUZZLE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile.tournamentSlot(c.slotType, 29.5f);
        QLCrossword game;
        start(game, cwfixture::batRoads(), c.mode);
        // 35 seconds at 60 ticks a second run well past the 29.5 second target, so sounds that
        // went on after it would be caught too.
        const std::vector<std::pair<int, int>> heard = rulesfixtures::soundsWhileTicking(game, 35 * 60);
        if (!c.beats) {
            EXPECT_TRUE(heard.empty());
            continue;
        }
        ASSERT_GE(heard.size(), 3u);
        EXPECT_EQ((std::pair{37, 1}), heard[0]) << "a tick at once with 29.5 s left";
        // The loop leaves out the last entry, the target sound. Between the two, 38 and 37 take
        // turns a second, or 60 ticks, apart; one tick of slack allows for rounding in the summed
        // clock.
        for (size_t i = 1; i + 1 < heard.size(); ++i) {
            EXPECT_EQ(i % 2 ? 38 : 37, heard[i].first) << "beat " << i;
            EXPECT_NEAR(60, heard[i].second - heard[i - 1].second, 1) << "beat " << i;
        }
        EXPECT_EQ(36, heard.back().first) << "the target, once";
        EXPECT_NEAR(29.5 * 60, heard.back().second, 1);
    }
}

TEST_F(CrosswordCountdownTest, TheClockRunsOnlyWhilePlayingAndTheDebugKeyCompletes) {
    const CrosswordData data = shelf.crossword(cwfixture::batRoads());
    QLCrossword game;
    // start() is not used here because it would call Play() at once, and the point is that a tick
    // before Play() leaves the clock at 0.
    game.SetPuzzle(&data, QL_GAMEMODE_QUICKBLAST);
    game.Tick(1.0f);
    EXPECT_EQ(0.0f, game.GetTime()) << "not started";
    game.Play();
    profile.holdDebugKey();
    rulesfixtures::EntrySignals signals(game);
    // The tick still adds its second before the held key completes the puzzle, so the clock reads
    // 1. The next tick finds the state at 4 and adds nothing.
    game.Tick(1.0f);
    EXPECT_EQ(1.0f, game.GetTime());
    EXPECT_EQ(4, game.GetState());
    EXPECT_EQ("G", signals.got);
    game.Tick(1.0f);
    EXPECT_EQ(1.0f, game.GetTime()) << "complete";
}

// ---- The state block ---------------------------------------------------------------------------

TEST_F(CrosswordTest, GoldenBytesOfAGridWithAHintedCellAndTheRoundTrip) {
    QLCrossword game;
    start(game, cwfixture::batRoads(), QL_GAMEMODE_QUICKBLAST);
    place(game, 0, "BAT");
    game.SelectClue(2);
    openAnswer(game);
    game.Hint();
    game.Hint();  // TOAD's O, cell 7
    place(game, 3, "ROADX");
    game.Tick(12.5f);

    // Keys: Q W E R T Y U I O P = 0-9, A S D F G H J K L = 10-18, Z X C V B N M = 19-25.
    const Bytes b = state(game);
    // One byte a cell, then one a word, the errors, the clock as a big-endian float and the hints:
    // 20 + 4 + 1 + 4 + 1 = 30 bytes. 0xFF stands for a blank cell as well as for a block, and the
    // top bit marks a lock, so O, key 8, is saved as 0x88 once hinted.
    const Bytes golden = {
        23,   10,   4,    0xFF, 0xFF,  // B A T
        0xFF, 0xFF, 0x88, 0xFF, 0xFF,  // O hinted: 8 with the lock bit
        3,    8,    10,   12,   20,    // R O A D X
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  //
        1,    0,    0,    1,           // BAT and ROADS answered
        1,                             // one error
        0x41, 0x48, 0x00, 0x00,        // 12.5 s
        1,                             // one hint
    };
    EXPECT_EQ(golden, b);

    QLCrossword loaded;
    start(loaded, cwfixture::batRoads(), QL_GAMEMODE_QUICKBLAST);
    ASSERT_EQ(1, loaded.LoadPuzzleState(b.data(), (int)b.size()));
    EXPECT_EQ("BAT  ", row(loaded, 0, 5));
    EXPECT_EQ('O', loaded.GetUserLetter(7));
    EXPECT_TRUE(loaded.IsCellLocked(7));
    EXPECT_EQ("ROADX", row(loaded, 10, 5));
    EXPECT_EQ((std::vector<int>{0, 3}), used(loaded));
    EXPECT_EQ(1, loaded.GetNumErrors());
    EXPECT_EQ(12.5f, loaded.GetTime());
    EXPECT_EQ(1, loaded.GetHintsUsed());
    EXPECT_EQ(b, state(loaded));

    // Over a game already under way: letters and answers replaced, locks added to, never taken.
    QLCrossword busy;
    // Head to Head is used so that ROADS is locked before the load. The block's unlocked X still
    // replaces the S on cell 14, and the lock that was there stays.
    start(busy, cwfixture::batRoads(), QL_GAMEMODE_HEADTOHEAD);
    place(busy, 3, "ROADS");
    ASSERT_EQ(1, busy.LoadPuzzleState(b.data(), (int)b.size()));
    EXPECT_EQ("ROADX", row(busy, 10, 5));
    EXPECT_TRUE(busy.IsCellLocked(10) && busy.IsCellLocked(14) && busy.IsCellLocked(7));
    EXPECT_EQ((std::vector<int>{0, 3}), used(busy));
}

TEST_F(CrosswordTest, SizesShortBuffersAndCountsPastAByte) {
    QLCrossword big;
    start(big, cwfixture::tenByTen(), QL_GAMEMODE_TOURNAMENT);
    EXPECT_EQ(126, big.SavePuzzleState(nullptr, 0)) << "100 cells, 20 words and 6";
    // The 0xEE filling shows which bytes were touched. A buffer one byte short must stay wholly
    // unwritten, and a larger one must be written only up to byte 126, leaving the last 84 as they
    // were.
    Bytes buffer(210, 0xEE);
    EXPECT_EQ(0, big.SavePuzzleState(buffer.data(), 125));
    EXPECT_EQ(Bytes(210, 0xEE), buffer);
    EXPECT_EQ(126, big.SavePuzzleState(buffer.data(), 210));
    EXPECT_EQ(Bytes(84, 0xEE), Bytes(buffer.begin() + 126, buffer.end()));
    const Bytes before = state(big);
    EXPECT_EQ(0, big.LoadPuzzleState(buffer.data(), 125));
    EXPECT_EQ(before, state(big));

    // Errors past the byte are kept as 255, never wrapped round to few or none (which the
    // Tournament would pay its no-error bonus for); 260 hints taken come back as 4.
    const CrosswordData data = shelf.crossword(cwfixture::batRoads());
    QLCrossword game;
    // Setting the puzzle again blanks the grid but keeps the hint count, so every round can reveal
    // BAT's B afresh and add one. The count is saved in one byte, and 260 - 256 = 4.
    for (int i = 0; i < 260; ++i) {
        game.SetPuzzle(&data, QL_GAMEMODE_SIMPLYPUZZLE);
        openAnswer(game);
        game.Hint();
    }
    EXPECT_EQ(260, game.GetHintsUsed());
    int errors = 0;
    for (int target : {255, 256, 300}) {
        SCOPED_TRACE(std::to_string(target) + " errors");
        // The errors are carried from one target to the next: 255 wrong answers, then 1 more, then
        // 44. Outside Head to Head the same wrong word counts each time it is placed.
        for (; errors < target; ++errors) place(game, 0, "BXX");  // B is hinted, so locked
        ASSERT_EQ(target, game.GetNumErrors());
        const Bytes b = state(game);
        QLCrossword loaded;
        start(loaded, cwfixture::batRoads(), QL_GAMEMODE_SIMPLYPUZZLE);
        ASSERT_EQ(1, loaded.LoadPuzzleState(b.data(), (int)b.size()));
        EXPECT_EQ(255, loaded.GetNumErrors());
        EXPECT_EQ(4, loaded.GetHintsUsed());
    }
}

TEST_F(CrosswordTest, GermanLettersAreSavedAsTheirKeysAndComeBack) {
    QLCrossword game;
    // Language 3 reaches the keyboard through the puzzle data. The game that loads the block needs
    // the same language, because keys 29 and 30, for the umlaut and the sharp s, do not exist on
    // the plain keyboard.
    start(game, cwfixture::german(), QL_GAMEMODE_SIMPLYPUZZLE, 3);
    EXPECT_EQ(3, game.GetKeyboard()->m_language);
    place(game, 0, "B\xC4R");
    place(game, 1, "RU\xDF");
    EXPECT_TRUE(game.CheckWin());
    const Bytes b = state(game);
    ASSERT_EQ(9u + 2 + 6, b.size());
    // B, Ä, R / block, block, U / block, block, ß.
    EXPECT_EQ((Bytes{23, 29, 3, 0xFF, 0xFF, 6, 0xFF, 0xFF, 30}), Bytes(b.begin(), b.begin() + 9));

    QLCrossword loaded;
    start(loaded, cwfixture::german(), QL_GAMEMODE_SIMPLYPUZZLE, 3);
    ASSERT_EQ(1, loaded.LoadPuzzleState(b.data(), (int)b.size()));
    EXPECT_EQ('\xC4', loaded.GetUserLetter(1));
    EXPECT_EQ('\xDF', loaded.GetUserLetter(8));
    EXPECT_TRUE(loaded.CheckWin());
}

TEST_F(CrosswordTest, BadBlocksAreRefusedWholeAndTheGameStaysAsItWas) {
    // batRoads on the plain keyboard (26 letters, then backspace as key 26): 30 bytes; cells
    // 0-19 (cell 3 a block), words 20-23, errors 24, clock 25-28, hints 29.
    struct Case {
        const char* name;
        void (*spoil)(Bytes&);
    };
    // Each edit spoils a block that would otherwise load. The X of BAX on cell 2 is accepted as an
    // ordinary wrong letter, for example, and is refused only with the lock bit on. All zeros
    // fails because key 0 is a letter and would sit on the blocks. Changing the first clock byte
    // to 0xC1 turns 3 s, 0x40400000, into -12 s.
    const Case cases[] = {
        {"key 31 on the plain keyboard", [](Bytes& b) { b[1] = 31; }},
        {"key 27, one past the last", [](Bytes& b) { b[1] = 27; }},
        {"a locked key past the keyboard", [](Bytes& b) { b[1] = 0x80 | 27; }},
        {"the backspace key", [](Bytes& b) { b[1] = 26; }},
        {"a letter on a block", [](Bytes& b) { b[3] = 10; }},
        {"a locked letter on a block", [](Bytes& b) { b[19] = 0x80 | 10; }},
        {"a locked wrong letter", [](Bytes& b) { b[2] = 0x80 | 20; }},
        {"all zeros", [](Bytes& b) { std::fill(b.begin(), b.end(), 0); }},
        {"a clock that is no number", [](Bytes& b) { b[25] = 0x7F, b[26] = 0xC0; }},
        {"a clock below zero", [](Bytes& b) { b[25] = 0xC1; }},
        // The limit the other puzzles hold their clocks to, 1e7 s (0x4B189680), and one step past.
        {"a clock past the shared limit", [](Bytes& b) { b[25] = 0x4B, b[26] = 0x18, b[27] = 0x96, b[28] = 0x81; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLCrossword game;
        start(game, cwfixture::batRoads(), QL_GAMEMODE_SIMPLYPUZZLE);
        // A wrong word and a running clock give the game letters, an error and a time to lose, so
        // a load that changed some of them before refusing would show in the comparison.
        place(game, 0, "BAX");
        game.Tick(3.0f);
        const Bytes before = state(game);
        Bytes block = before;
        c.spoil(block);
        EffectRecorder log;
        EXPECT_EQ(0, game.LoadPuzzleState(block.data(), (int)block.size()));
        EXPECT_EQ(before, state(game)) << "the game is unchanged";
        EXPECT_NE(std::string::npos, log.text().find("Load crossword state refused")) << log.text();
    }

    // The limit itself is a clock the game could have written.
    QLCrossword game;
    start(game, cwfixture::batRoads(), QL_GAMEMODE_SIMPLYPUZZLE);
    Bytes block = state(game);
    // The limit is inclusive: 0x4B189680 loads, while 0x4B189681, the next float up, is refused in
    // the cases above.
    block[25] = 0x4B, block[26] = 0x18, block[27] = 0x96, block[28] = 0x80;
    ASSERT_EQ(1, game.LoadPuzzleState(block.data(), (int)block.size()));
    EXPECT_EQ(QL_MAX_CLOCK_SECONDS, game.GetTime());
}

} // namespace
