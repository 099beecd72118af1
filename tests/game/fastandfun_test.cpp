// Fast and Fun on the mode kit: the rotation of types across runs, the records and the unlock,
// the run ended by a wrong entry, the run clock over its last seconds, and its menu's locks,
// screens, sounds and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "crossword_screen.h"
#include "mode_kit.h"
#include "qlcrossword.h"
#include "qlcrosswordui.h"
#include "qlcrosswordwidget.h"
#include "qlfastandfun.h"
#include "qlfastandfunmenu.h"
#include "qlmodeui.h"
#include "qlsudoku.h"
#include "qlsudokuui.h"
#include "qlsudokuwidget.h"
#include "sudoku_fixture.h"

using namespace Tarko_lib;
using modekit::ModeKit;

namespace {

// Every cell of a 6 by 6 grid: a Sudoku with no given, which the deal of a run blanks anywhere.
std::vector<int> AllCells() {
    // Cells are numbered from 0, so the 36 indices run 0 to 35.
    std::vector<int> cells;
    for (int i = 0; i < 36; ++i) cells.push_back(i);
    return cells;
}

// One puzzle of each kind in the bank's easiest set.
std::vector<qtools::BankPuzzle> Bank() {
    // The first number of each entry is the id that SetPuzzle logs, not the type number asked of
    // the bank: the Sudoku has id 1 here but is requested as type 4.
    return {{1, -1, 0, puzzlefixtures::sudoku(6, AllCells())},
            {2, -1, 0, puzzlefixtures::fitword(false)},
            {3, -1, 0, puzzlefixtures::crossword(false)},
            {4, -1, 0, puzzlefixtures::wordsearch()}};
}

// The texts the menu fills in, with their placeholders.
const std::map<int, std::string> kTexts = {{456, "T456 %d"},    {457, "T457 %d"},   {459, "T459 %d"},
                                           {465, "T465 %d"},    {467, "T467 %s"},   {468, "T468 %s"},
                                           {469, "T469 %s %d"}, {470, "T470 %s %d"}};

// Both sets are needed because one test runs the real Sudoku and Crossword screens in place of the
// fakes. The lists are simply joined, so a name in both would appear twice.
std::vector<std::string> Sprites() {
    std::vector<std::string> names = sudokufixture::sprites();
    for (const std::string& name : CrosswordScreen::sprites()) names.push_back(name);
    return names;
}

// Holds one visit to the mode, driven through the menu's own buttons. The helpers assume that the
// right screen is up: run() needs the difficulty screen, end() a puzzle and next() a
// puzzle-complete screen.
struct Rig {
    // records: the three best runs, before the mode is entered.
    explicit Rig(std::vector<int> records = {0, 0, 0}) : kit(Bank(), ModeKit::kPlayerName, Sprites(), kTexts) {
        // The order matters: the mode has to exist before its menu can be fetched, and the records
        // are written before enter() so that the menu opens with the locks they imply. The vector
        // is indexed without a check, so it must hold three values.
        mode = kit.add<QLFastAndFun>();
        menu = mode->GetMenu();
        data().m_mostBeginnerPuzzlesComplete = records[0];
        data().m_mostIntermediatePuzzlesComplete = records[1];
        data().m_mostProPuzzlesComplete = records[2];
        kit.enter();
    }
    // Gives a reference into the kit's live record, so a test can both write a value for the mode
    // to find and read what the mode has written.
    QLFastAndFunData& data() const { return kit.record().fastandfunData; }
    // Asks the services, not the mode, so the fake can still be reached after a run has ended. The
    // wrong-entry test relies on this to fire late signals.
    modekit::FakePuzzleScreen* screen() const { return kit.services.screen(); }
    // The index is 0 beginner, 1 intermediate, 2 pro, with no range check.
    TUIButton* difficultyButton(int difficulty) const {
        TUIButton* buttons[] = {menu->m_difficultyBeginnerButton, menu->m_difficultyIntermediateButton,
                                menu->m_difficultyProButton};
        return buttons[difficulty];
    }
    // From the difficulty screen: the difficulty, then Play.
    void run(int difficulty = 0) {
        // Both presses go into one script. A locked difficulty ignores its press, so a test that
        // runs 1 or 2 has to build the Rig with records of 15 below it.
        kit.play(modekit::press(*menu, difficultyButton(difficulty)) +
                 modekit::press(*menu, menu->m_confirmPlayButton));
    }
    // The puzzle on screen ends with its state (4 solved) through its game-over signal.
    void end(int state) {
        // The state goes in before the signal, because the outcome has to be readable when the
        // mode handles the game over.
        screen()->state = state;
        screen()->FireGameOver();
    }
    // The puzzle-complete screen's next puzzle.
    void next() {
        // The plain and the unlocked puzzle-complete screens each have their own play button, and
        // only the one on the active screen can be pressed.
        TUIButton* button = menu->GetActiveScreen() == menu->m_puzzleCompleteUnlockedScreen
                                ? menu->m_completeUnlockedPlayButton
                                : menu->m_completePlayButton;
        kit.play(modekit::press(*menu, button));
    }
    void press(TUIButton* button) { kit.play(modekit::press(*menu, button)); }
    // Counts since the last log.clear(), so a test clears the log just before the step it
    // measures.
    int saves() const { return countOf(kit.log.text(), "Saving data\n"); }
    std::string text(TUIText* t) const { return t->m_text.CStr(); }

    // mode and menu are plain pointers set from the kit in the constructor body, and nothing here
    // deletes them.
    ModeKit kit;
    QLFastAndFun* mode = nullptr;
    QLFastAndFunMenu* menu = nullptr;
};

} // namespace

// The requests run 4, 3, 1, 2 and then 4 again. The first run uses three of them and fails on type
// 1, so the second run opens with type 2 rather than starting over at 4.
TEST(FastAndFun, PuzzlesComeInTheirRotationFromTheEasiestSetAndItCarriesOnIntoTheNextRun) {
    Rig r;
    EXPECT_EQ("bg[fast_and_fun_bg] menu[fast_and_fun_menu]", r.kit.layers());
    // m_currentPuzzle is an index within the run: -1 before any run, 0 on the first puzzle, 1 on
    // the second.
    EXPECT_EQ(-1, r.data().m_currentPuzzle);
    r.run();
    EXPECT_EQ("bg[fast_and_fun_bg] game[game]", r.kit.layers());
    EXPECT_EQ((std::vector<std::string>{"SetPuzzle 1 mode 3", "Play"}), r.kit.services.takeScreenCalls());
    // The backdrop is in mode 1 while a puzzle is up and returns to 0 with the menu.
    EXPECT_EQ(1, r.kit.backdrop(r.mode)->GetMode());
    r.end(4);
    r.next();
    r.end(4);
    r.next();
    r.end(1);  // the Crossword failed: the run is over
    EXPECT_EQ(r.menu->m_gameOverScreen, r.menu->GetActiveScreen());
    r.press(r.menu->m_gameOverContinueButton);
    r.run();
    r.end(4);
    r.next();
    // The calls have not been taken since the Rig was built, so this one list covers both runs and
    // shows the order across the break.
    EXPECT_EQ(
        (std::vector<std::string>{"random type 4 difficulty 0 language 0", "random type 3 difficulty 0 language 0",
                                  "random type 1 difficulty 0 language 0", "random type 2 difficulty 0 language 0",
                                  "random type 4 difficulty 0 language 0"}),
        r.kit.services.takeCalls());
    EXPECT_EQ(QL_PUZZLE_SUDOKU, r.mode->GetCurrentPuzzleType());
    EXPECT_EQ(1, r.data().m_currentPuzzle) << "the second puzzle of the second run";
}

TEST(FastAndFun, TheDifficultyIsSetBeforeThePuzzleIsDealtAndSetsTheClock) {
    Rig r({15, 15, 0});
    int seen = -1;
    // Reads the profile at the moment the puzzle is set. Checking it after the run has started
    // would not show that the difficulty was there in time.
    r.kit.services.onSetPuzzle = [&seen](int) { seen = QLProfileManager::GetActiveProfile()->m_fastAndFunDifficulty; };
    for (int difficulty : {2, 1}) {
        r.run(difficulty);
        EXPECT_EQ(difficulty, seen);
        // The fake's time is what the mode counts as elapsed: at pro, 600 s less 100 s leaves 500
        // s published after one tick.
        r.screen()->time = 100.0f;
        r.kit.driver.run(1);
        EXPECT_FLOAT_EQ(QLFastAndFun::TimeLimit(difficulty) - 100.0f,
                        QLProfileManager::GetActiveProfile()->m_hackTimer);
        // Abandoning leads to the game-over screen, and its Continue button returns to the
        // difficulty screen, where the next run() has to start.
        r.mode->AbandonPuzzle();
        r.press(r.menu->m_gameOverContinueButton);
    }
    EXPECT_EQ(1200.0f, QLFastAndFun::TimeLimit(0));
    // A difficulty outside 0 to 2 has a limit of zero.
    EXPECT_EQ(0.0f, QLFastAndFun::TimeLimit(3));
}

TEST(FastAndFun, SolvedPuzzlesRaiseTheRecordAndTheFifteenthOpensTheNextDifficulty) {
    // records and after list beginner, intermediate and pro in that order. The two flags are the
    // locks expected once the run has been left.
    struct {
        std::vector<int> records;
        int difficulty;
        int solved;
        std::vector<int> after;
        bool intermediateOpen, proOpen;
    } const cases[] = {
        {{0, 0, 0}, 0, 1, {1, 0, 0}, false, false},    // a first run
        {{5, 0, 0}, 0, 3, {5, 0, 0}, false, false},    // fewer than the record
        {{14, 0, 0}, 0, 16, {16, 0, 0}, true, false},  // past the unlock
        {{20, 14, 0}, 1, 15, {20, 15, 0}, true, true}, {{20, 20, 14}, 2, 15, {20, 20, 15}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.difficulty) + " solving " + std::to_string(c.solved));
        Rig r(c.records);
        r.run(c.difficulty);
        std::vector<int> sounds;
        for (int i = 0; i < c.solved; ++i) {
            // Cleared for each puzzle, so the save count and the first sound belong to this puzzle
            // alone and not to the button press before it.
            r.kit.log.clear();
            r.end(4);
            // Each solved puzzle saves once, even when the record is not beaten, as in the run of
            // 3 against a record of 5.
            EXPECT_EQ(1, r.saves());
            // The -1 keeps front() off an empty list and makes a missing sound fail the comparison
            // below.
            sounds.push_back(r.kit.log.ids().empty() ? -1 : r.kit.log.ids().front());
            // The last puzzle is not followed by another, which leaves its complete screen up for
            // the end-challenge button.
            if (i + 1 < c.solved) r.next();
        }
        // The unlocked screen, with sound 40, once: as the record goes from 14 to 15 (not at pro).
        for (int i = 0; i < c.solved; ++i) {
            // i counts from 0, so 14 is the fifteenth puzzle. From a record of 14, the first
            // fourteen only equal it at best; the fifteenth makes it 15 and unlocks, and a
            // sixteenth makes it 16 with the ordinary sound again.
            const bool unlock = c.records[(size_t)c.difficulty] == 14 && i == 14 && c.difficulty != 2;
            EXPECT_EQ(unlock ? 40 : 41, sounds[(size_t)i]) << "puzzle " << i + 1;
        }
        EXPECT_EQ(c.after,
                  (std::vector<int>{r.data().m_mostBeginnerPuzzlesComplete, r.data().m_mostIntermediatePuzzlesComplete,
                                    r.data().m_mostProPuzzlesComplete}));
        // End the run: the question, yes, and back on the difficulty screen with the locks.
        r.press(r.menu->GetActiveScreen() == r.menu->m_puzzleCompleteUnlockedScreen
                    ? r.menu->m_endChallengeUnlockedButton
                    : r.menu->m_endChallengeButton);
        EXPECT_EQ(r.menu->m_quitComfirmScreen, r.menu->GetActiveScreen());
        r.press(r.menu->m_yes);
        EXPECT_EQ(0, r.kit.current()) << "back to the front end";
        EXPECT_EQ(c.intermediateOpen, r.menu->m_difficultyIntermediateButton->m_bEnabled);
        EXPECT_EQ(c.proOpen, r.menu->m_difficultyProButton->m_bEnabled);
    }
}

TEST(FastAndFun, AWrongEntryOnTheThirdPuzzleEndsTheRunWithTwoSolvedAndNothingSaved) {
    Rig r;
    r.run();
    r.end(4);
    r.next();
    r.end(4);
    r.next();
    // The two solved puzzles have already logged their saves and sounds; clearing here leaves only
    // what the wrong entry causes.
    r.kit.log.clear();
    r.screen()->FireInvalidEntry();
    // The third puzzle has index 2, and a failed puzzle steps the index back to the last solved
    // one. The menu's field of the same name holds the number solved, hence 2.
    EXPECT_EQ(1, r.data().m_currentPuzzle);
    EXPECT_EQ(2, r.menu->m_currentPuzzle);
    EXPECT_EQ(r.menu->m_gameOverScreen, r.menu->GetActiveScreen());
    EXPECT_EQ("T465 2", r.text(r.menu->m_gameOverText));
    EXPECT_EQ(std::vector<int>{43}, r.kit.log.ids());
    EXPECT_EQ(0, r.saves()) << "a wrong entry saves nothing";
    // These two were recorded as each puzzle was solved, so losing the third takes nothing away.
    EXPECT_EQ(2, r.data().m_mostBeginnerPuzzlesComplete);
    EXPECT_EQ("bg[fast_and_fun_bg] menu[fast_and_fun_menu]", r.kit.layers());
    EXPECT_EQ(0, r.kit.backdrop(r.mode)->GetMode());

    // Whatever the puzzle raises afterwards no longer reaches the mode.
    r.screen()->state = 4;
    r.screen()->FireGameOver();
    r.screen()->FireInvalidEntry();
    EXPECT_EQ(1, r.data().m_currentPuzzle);
    EXPECT_EQ("bg[fast_and_fun_bg] menu[fast_and_fun_menu]", r.kit.layers());
    EXPECT_EQ(std::vector<int>{43}, r.kit.log.ids());
}

// On the game's own screens: a wrong entry that fills the grid, followed in the same tick by the
// puzzle's own game over, ends the run once.
TEST(FastAndFun, AWrongEntryThatFillsTheGridEndsTheRunOnceOnTheRealPuzzles) {
    for (int kind : {QL_PUZZLE_SUDOKU, QL_PUZZLE_CROSSWORD}) {
        SCOPED_TRACE(kind);
        Rig r;
        QLProfile::GetRandomGen().seed(11);  // the deal's blanks
        // Only puzzles of this kind get their real screen. The others stay fakes, which is why
        // end() can still solve the two that come before the Crossword.
        r.kit.services.realScreens = kind;
        if (kind == QL_PUZZLE_CROSSWORD) {
            // Sudoku, Fitword, then the Crossword.
            r.run();
            r.end(4);
            r.next();
            r.end(4);
            r.kit.services.takeCalls();
            r.next();
        } else {
            r.run();
        }
        // The casts below are unchecked, so the test must stop here if the rotation has dealt
        // another type.
        ASSERT_EQ(kind, r.mode->GetPuzzleScreen()->GetTypeFlag());
        // This is 0 for the Sudoku and 2 for the Crossword; after the failed puzzle the index is
        // one lower, -1 and 1.
        const int before = r.data().m_currentPuzzle;
        r.kit.log.clear();
        if (kind == QL_PUZZLE_SUDOKU) {
            QLSudoku* sudoku = static_cast<QLSudokuUI*>(r.mode->GetPuzzleScreen()->GetUI())->GetWidget()->GetSudoku();
            int last = -1;
            const int cells = sudoku->GetGridSize() * sudoku->GetGridSize();
            // Each blank is filled only when the next one is found, so the final blank is left
            // over. With blanks at 3, 7 and 9, cell 3 is filled on reaching 7, cell 7 on reaching
            // 9, and 9 stays empty.
            for (int cell = 0; cell < cells; ++cell) {
                if (sudoku->GetPenNumber(cell) != 0) continue;
                if (last >= 0) sudoku->EnterPenNumber(last, sudoku->GetCorrectNumber(last));
                last = cell;
            }
            ASSERT_GE(last, 0) << "the deal leaves a blank";
            // Always a valid digit and always a wrong one: 3 becomes 4, and 6 wraps round to 1.
            sudoku->EnterPenNumber(last, sudoku->GetCorrectNumber(last) % 6 + 1);
            ASSERT_TRUE(sudoku->IsGridFull());
            // Raised by hand with no tick in between, so it arrives right after the wrong entry
            // has already ended the run.
            sudoku->GameOverSignal();
        } else {
            QLCrossword* crossword =
                static_cast<QLCrosswordUI*>(r.mode->GetPuzzleScreen()->GetUI())->GetWidget()->GetCrossword();
            crossword->PlaceWord("CAT", 0, DIR_HORIZONTAL);
            // Both words start at cell 0 and share its C. The X is the wrong letter, and this
            // second word is the one that fills the grid.
            crossword->PlaceWord("CXR", 0, DIR_VERTICAL);
            ASSERT_TRUE(crossword->IsGridFull());
            crossword->GameOverSignal();
        }
        EXPECT_EQ(before - 1, r.data().m_currentPuzzle);
        const std::vector<int> ids = r.kit.log.ids();
        // A second ending would sound 43 again, so the count is checked rather than just its
        // presence.
        EXPECT_EQ(1, std::count(ids.begin(), ids.end(), 43));
        EXPECT_EQ(0, countOf(r.kit.log.text(), "OnGameOver\n"));
        EXPECT_EQ(r.menu->m_gameOverScreen, r.menu->GetActiveScreen());
        EXPECT_EQ("bg[fast_and_fun_bg] menu[fast_and_fun_menu]", r.kit.layers());
        // Further ticks must not bring the puzzle back or end the run again.
        r.kit.driver.run(5);
        EXPECT_EQ("bg[fast_and_fun_bg] menu[fast_and_fun_menu]", r.kit.layers());
    }
}

// One run at pro (600 s), ticked at a fixed 0.5 s from 560 s on: the countdown ticks once a
// second from 570.5 s, not while the pause menu is up, and at 600 s the run ends.
TEST(FastAndFun, TheClockTicksOverItsLastSecondsHoldsInThePauseAndEndsTheRunAtZero) {
    Rig r({15, 15, 0});
    r.run(2);
    r.end(4);  // one puzzle solved, in no time
    r.next();
    r.kit.log.clear();
    QLProfile* profile = QLProfileManager::GetActiveProfile();
    modekit::FakePuzzleScreen* screen = r.screen();
    // Halves are exact in a float, so the comparisons with 580 and 600 below need no tolerance.
    const float dt = 0.5f;
    std::vector<float> ticks;  // elapsed at each sound 35
    float elapsed = 560.0f;
    screen->time = elapsed;
    // From 560 to 600 s takes 81 ticks. The bound of 100 only stops the loop if the run fails to
    // end by itself.
    for (int step = 0; step < 100 && r.mode->GetPuzzleScreen() == screen && !r.mode->IsClockIdle(); ++step) {
        // Entered once, before the tick for 580 s. The last published value is therefore the one
        // for 579.5 s, which is 20.5 s remaining.
        if (elapsed == 580.0f) {
            // Paused for ten ticks: the puzzle is not ticked, so its time stands, and the
            // remaining time is still published.
            screen->FirePause();
            EXPECT_TRUE(r.mode->IsPaused());
            EXPECT_EQ("bg[fast_and_fun_bg] game[game pause_menu]", r.kit.layers());
            const size_t before = r.kit.log.ids().size();
            for (int i = 0; i < 10; ++i) r.mode->Tick(dt);
            EXPECT_EQ(before, r.kit.log.ids().size()) << "no tick while paused";
            EXPECT_FLOAT_EQ(20.5f, profile->m_hackTimer) << "as last published";
            r.kit.driver.layer("game")->RemoveUI(r.kit.pauseMenu.get());
            r.mode->UnPause();
            r.mode->ResumePuzzle();
        }
        const size_t before = r.kit.log.ids().size();
        r.mode->Tick(dt);
        // Only the first sound added by this tick is looked at, and the time noted is the one the
        // tick saw.
        if (r.kit.log.ids().size() > before && r.kit.log.ids()[before] == 35) ticks.push_back(elapsed);
        // Leaves before elapsed moves on, so it still holds the time at which the run ended and
        // can be compared with 600 afterwards.
        if (r.mode->IsClockIdle()) break;
        EXPECT_FLOAT_EQ(600.0f - elapsed, profile->m_hackTimer);
        elapsed += dt;
        screen->time = elapsed;
    }
    std::vector<float> expected;
    // This gives 571, 572 and so on up to 599, 29 values. The pause at 580 neither drops nor
    // doubles one.
    for (float t = 571.0f; t < 600.0f; t += 1.0f) expected.push_back(t);
    EXPECT_EQ(expected, ticks);
    EXPECT_EQ(600.0f, elapsed);
    EXPECT_FLOAT_EQ(0.0f, profile->m_hackTimer);
    const std::vector<int> ids = r.kit.log.ids();
    // Stops the test before ids.end() - 2 could reach in front of the list.
    ASSERT_GE(ids.size(), 2u);
    const std::vector<int> last(ids.end() - 2, ids.end());
    EXPECT_EQ((std::vector<int>{34, 43}), last) << "time up, then the game-over screen";
    EXPECT_EQ(r.menu->m_gameOverScreen, r.menu->GetActiveScreen());
    // The run was on its second puzzle, index 1, and the unfinished puzzle steps it back to 0.
    EXPECT_EQ(0, r.data().m_currentPuzzle) << "one puzzle solved before the clock ran out";
    EXPECT_EQ("bg[fast_and_fun_bg] menu[fast_and_fun_menu]", r.kit.layers());
}

TEST(FastAndFun, AClockThatDoesNotMoveHoldsTheRunAndNoPuzzleFromTheBankEndsIt) {
    Rig r;
    r.run();
    QLProfile* profile = QLProfileManager::GetActiveProfile();
    EXPECT_EQ(0.0f, profile->m_hackTimer);
    r.screen()->time = 0.0f;  // on its intro panel
    r.kit.driver.run(10);
    EXPECT_EQ(0.0f, profile->m_hackTimer) << "published from the first tick in which the puzzle's time moves";
    // Beginner allows 1200 s, so 3 s of play leaves 1197.
    r.screen()->time = 3.0f;
    r.kit.driver.run(1);
    EXPECT_FLOAT_EQ(1197.0f, profile->m_hackTimer);
    r.end(4);
    EXPECT_FLOAT_EQ(3.0f, r.mode->GetRunTime());

    // The bank now has nothing to deal, so pressing for the next puzzle ends the run through the
    // same time-up and game-over path as the clock.
    r.kit.services.exhausted = true;
    r.kit.log.clear();
    r.next();
    EXPECT_EQ((std::vector<int>{2, 34, 43}), r.kit.log.ids()) << "the button, the clock's end, game over";
    EXPECT_EQ(r.menu->m_gameOverScreen, r.menu->GetActiveScreen());
    EXPECT_EQ("bg[fast_and_fun_bg] menu[fast_and_fun_menu]", r.kit.layers());
    // The puzzle that could not be dealt is not counted; the index stays on the one solved.
    EXPECT_EQ(0, r.data().m_currentPuzzle);
    EXPECT_EQ(nullptr, r.mode->GetPuzzleScreen());
    EXPECT_TRUE(r.mode->IsClockIdle());
}

// ---- The menu ----------------------------------------------------------------------------------

TEST(FastAndFunMenu, TheLocksFollowTheRecords) {
    struct {
        std::vector<int> records;
        // Each lock looks only at the record of the difficulty just below, so in the first case
        // pro is open while intermediate is locked. The hint shows in exactly the cases where pro
        // is locked.
        bool intermediate, pro, hint;
    } const cases[] = {
        {{14, 20, 0}, false, true, false},
        {{15, 14, 0}, true, false, true},
        {{0, 0, 0}, false, false, true},
        {{15, 15, 0}, true, true, false},
    };
    for (const auto& c : cases) {
        Rig r(c.records);
        EXPECT_TRUE(r.menu->m_difficultyBeginnerButton->m_bEnabled);
        EXPECT_EQ(c.intermediate, r.menu->m_difficultyIntermediateButton->m_bEnabled);
        EXPECT_EQ(c.pro, r.menu->m_difficultyProButton->m_bEnabled);
        EXPECT_EQ(c.hint, r.menu->m_infoText->m_bVisible);
        // A disabled button sounds 5 when highlighted and does nothing when pressed.
        TUIButton* locked = !c.intermediate ? r.menu->m_difficultyIntermediateButton
                            : !c.pro        ? r.menu->m_difficultyProButton
                                            : nullptr;
        // With everything open there is no locked button to try.
        if (!locked) continue;
        r.kit.log.clear();
        r.press(locked);
        EXPECT_EQ(5, r.kit.log.ids().front());
        EXPECT_EQ(r.menu->m_difficultyScreen, r.menu->GetActiveScreen());
    }
}

TEST(FastAndFunMenu, PostGameMenuShowsTheScreenAndSoundOfEachOutcome) {
    struct {
        bool won;
        int difficulty;
        int last, record;  // the chosen difficulty's record as last seen and now
        // A pointer to member, because the menu that owns the screen is built anew for each case.
        TUIScreen* QLFastAndFunMenu::*screen;
        bool panel;
        int sound;
    } const cases[] = {
        {true, 0, 14, 15, &QLFastAndFunMenu::m_puzzleCompleteUnlockedScreen, true, 40},
        {true, 0, 15, 16, &QLFastAndFunMenu::m_puzzleCompleteScreen, true, 41},
        {true, 1, 3, 4, &QLFastAndFunMenu::m_puzzleCompleteScreen, true, 41},
        {true, 2, 14, 15, &QLFastAndFunMenu::m_puzzleCompleteScreen, true, 41},  // pro unlocks nothing
        {false, 1, 14, 15, &QLFastAndFunMenu::m_gameOverUnlockedScreen, false, 40},
        {false, 0, 15, 15, &QLFastAndFunMenu::m_gameOverScreen, false, 43},
        {false, 2, 14, 15, &QLFastAndFunMenu::m_gameOverScreen, false, 43},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.won) + " " + std::to_string(c.difficulty) + " " + std::to_string(c.record));
        Rig r;
        QLFastAndFunMenu* m = r.menu;
        // Set directly, with no run played, so that only the menu's choice of screen is under
        // test.
        m->m_difficulty = c.difficulty;
        s32* records[] = {&r.data().m_mostBeginnerPuzzlesComplete, &r.data().m_mostIntermediatePuzzlesComplete,
                          &r.data().m_mostProPuzzlesComplete};
        *records[c.difficulty] = c.last;
        // The menu compares the record with the one it saw at its previous call, so this first
        // call sets the starting point. Its own sound is cleared before the call that is checked.
        m->PostGameMenu(c.won);  // the last seen
        *records[c.difficulty] = c.record;
        r.kit.log.clear();
        m->PostGameMenu(c.won);
        EXPECT_EQ(m->*c.screen, m->GetActiveScreen());
        EXPECT_EQ(c.panel ? m->m_subPuzzleCompleteScreen : nullptr, m->m_activeSubScreen);
        EXPECT_EQ(std::vector<int>{c.sound}, r.kit.log.ids());
    }
}

TEST(FastAndFunMenu, TheTextsFollowTheCountsOverTwoRunsOfOneVisit) {
    Rig r;
    r.run();
    r.end(4);
    // Exactly one solved puzzle has a text of its own, 457, while two use 456. The play button
    // names the coming puzzle, so it says 2 after the first.
    EXPECT_EQ("T457 1", r.text(r.menu->m_completeText));
    EXPECT_EQ("T459 2", std::string(r.menu->m_completePlayButton->m_text.CStr()));
    r.next();
    r.end(4);
    EXPECT_EQ("T456 2", r.text(r.menu->m_completeText));
    r.next();
    // The third puzzle is abandoned unsolved, so the game-over text still counts 2.
    r.mode->AbandonPuzzle();
    EXPECT_EQ("T465 2", r.text(r.menu->m_gameOverText));
    r.press(r.menu->m_gameOverContinueButton);

    // The second run: one puzzle is one again, and an end after one has its own text.
    r.run();
    r.end(4);
    EXPECT_EQ("T457 1", r.text(r.menu->m_completeText));
    r.next();
    r.screen()->FireInvalidEntry();
    // Text 466 is for a run of exactly one and has no number to fill in. A run of none goes back
    // to 465 with a 0.
    EXPECT_EQ("T466", r.text(r.menu->m_gameOverText));
    r.press(r.menu->m_gameOverContinueButton);
    r.run();
    r.screen()->FireInvalidEntry();
    EXPECT_EQ("T465 0", r.text(r.menu->m_gameOverText));
}

TEST(FastAndFunMenu, TheConfirmScreenNamesTheBestRunAndWhatTheNextDifficultyNeeds) {
    // A best run of 1 uses text 470, and other counts, 0 included, use 469. The need text shows
    // only while the next difficulty is still locked, and never at pro, which has none after it.
    struct {
        std::vector<int> records;
        int difficulty;
        const char* best;
        bool need;
        const char* needText;
    } const cases[] = {
        {{1, 0, 0}, 0, "T470 T37 1", true, "T468 T39"},  {{7, 0, 0}, 0, "T469 T37 7", true, "T468 T39"},
        {{15, 3, 0}, 1, "T469 T39 3", true, "T468 T41"}, {{15, 15, 0}, 1, "T469 T39 15", false, nullptr},
        {{15, 15, 0}, 2, "T469 T41 0", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.best);
        Rig r(c.records);
        r.press(r.difficultyButton(c.difficulty));
        EXPECT_EQ(r.menu->m_confirmScreen, r.menu->GetActiveScreen());
        EXPECT_EQ(c.best, r.text(r.menu->m_bestScore));
        EXPECT_EQ(c.best, r.text(r.menu->m_subBestScore));
        EXPECT_EQ(c.need, r.menu->m_needText->m_bVisible);
        EXPECT_EQ(c.need, r.menu->m_subNeedText->m_bVisible);
        if (c.needText) {
            EXPECT_EQ(c.needText, r.text(r.menu->m_needText));
        }
        // Back to the difficulties.
        r.press(static_cast<TUIButton*>(r.menu->m_confirmScreen->m_componentList.Last()));
        EXPECT_EQ(r.menu->m_difficultyScreen, r.menu->GetActiveScreen());
    }
}

TEST(FastAndFunMenu, ThePanelShowsTheRunClockInHoursMinutesAndSeconds) {
    Rig r;
    // 754 s is 12 minutes and 34 seconds; the 0.6 is dropped, not rounded up.
    QLProfileManager::GetActiveProfile()->m_hackTimer = 754.6f;
    r.menu->Update();
    EXPECT_STREQ("T290: 00:12:34", r.menu->m_timeRemaining);
    // 3725 s is one hour, two minutes and five seconds, which checks the carry into hours.
    QLProfileManager::GetActiveProfile()->m_hackTimer = 3725.0f;
    r.menu->Update();
    EXPECT_STREQ("T290: 01:02:05", r.menu->m_timeRemaining);
}

TEST(FastAndFunMenu, TheEndRunQuestionGoesBackToItsScreenOrLeaves) {
    Rig r;
    r.run();
    r.end(4);
    r.press(r.menu->m_endChallengeButton);
    EXPECT_EQ(r.menu->m_quitComfirmScreen, r.menu->GetActiveScreen());
    // No returns to the screen the question was asked from and keeps the run alive, so the same
    // question can be asked again and answered with yes.
    r.press(r.menu->m_no);
    EXPECT_EQ(r.menu->m_puzzleCompleteScreen, r.menu->GetActiveScreen());
    EXPECT_TRUE(r.menu->IsGame());
    r.press(r.menu->m_endChallengeButton);
    r.press(r.menu->m_yes);
    EXPECT_EQ(0, r.kit.current());
    // Both must be false: the menu is closed and no longer counts as in a game.
    EXPECT_FALSE(r.menu->IsOpen() || r.menu->IsGame());
}
