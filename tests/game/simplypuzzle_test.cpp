// Simply Puzzle on the mode kit: its menu's choices, the puzzles it starts, the puzzle stored at
// a quit and resumed at the next entry, the anagram after a solved word puzzle with a spell-out,
// and the debug profile's stepping through the bank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mode_kit.h"
#include "qlanagram.h"
#include "qlmodeui.h"
#include "qlsimplypuzzle.h"
#include "qlsimplypuzzlemenu.h"
#include "qlsudokuwidget.h"
#include "sudoku_fixture.h"

using namespace Tarko_lib;
using modekit::ModeKit;

namespace {

// The profile name that brings out the debug behaviour: the spinner gains a leading "MINI" entry,
// the pad steps through the bank, and PLUS ends the anagram. Under the kit's default name the list
// starts at difficulty 1 and holding RIGHT steps nothing.
constexpr const char* kDebug = "ZUMBRELK";

// Bank difficulty 1 holds a puzzle of each kind and a second Crossword without a spell-out;
// difficulty 0 one Sudoku.
std::vector<qtools::BankPuzzle> Bank() {
    // The first value is the id the tests see in "SetPuzzle 3" or "get 2", the third the
    // difficulty. Order matters: Crossword 3, with the spell-out, stands before 4, and the tests
    // count on the first Crossword played being 3 and the next one 4.
    return {{1, -1, 1, puzzlefixtures::sudoku(9, {40})},
            {2, -1, 1, puzzlefixtures::wordsearch()},
            {3, -1, 1, puzzlefixtures::crossword(true)},
            {4, -1, 1, puzzlefixtures::crossword(false)},
            {5, -1, 1, puzzlefixtures::fitword(true)},
            {6, -1, 0, puzzlefixtures::sudoku(6, {5})}};
}

// One entered mode with shortcuts to its menu. The constructor enters the mode at once, so a test
// begins with the menu on screen, and a further kit.enter() is a second entry. The mode and menu
// pointers are plain ones that Rig does not delete.
struct Rig {
    explicit Rig(const char* name = ModeKit::kPlayerName) : kit(Bank(), name, sudokufixture::sprites()) {
        mode = kit.add<QLSimplyPuzzle>();
        menu = mode->GetMenu();
        kit.enter();
    }
    std::vector<TUIRadioButton*> radios() const {
        return modekit::componentsOf<TUIRadioButton>(menu->m_createScreen, TUI_COMPONENT_TYPE_RADIO_BUTTON);
    }
    // Takes the first spinner found without checking the list, so the create screen must hold at
    // least one.
    TUISpinner* spinner() const {
        return modekit::componentsOf<TUISpinner>(menu->m_createScreen, TUI_COMPONENT_TYPE_SPINNER)[0];
    }
    // Presses the radio button of the kind (Crossword, Fitword, Sudoku, Wordsearch in that order)
    // and Play.
    void play(int radio) {
        // Both presses are joined into one script, so the choice and Play run in a single go and
        // in that order.
        kit.play(modekit::press(*menu, radios()[(size_t)radio]) + modekit::press(*menu, menu->m_createPlayButton));
    }
    // The debug profile's list begins with "MINI": its second entry is the beginner's.
    void beginner() {
        // Sets the index and calls the menu's handler directly, without the pointer. Debug tests
        // need this before a word puzzle: their list starts at difficulty 0, where the bank has
        // just a Sudoku.
        spinner()->m_index = 1;
        menu->SpinnerPressed(menu->m_createScreen, spinner());
    }
    modekit::FakePuzzleScreen* screen() const { return kit.services.screen(); }
    // The puzzle on screen ends with its state (4 solved) through its game-over signal.
    void end(int state) {
        // The state has to be in place before the signal fires, because the mode decides on an
        // anagram by it: 4 leads on to one, 1 does not.
        screen()->state = state;
        screen()->FireGameOver();
    }
    // Counted from the log text, so clearing the log also resets the count. Tests take a count
    // first and compare against it.
    int saves() const { return countOf(kit.log.text(), "Saving data\n"); }
    // A reference into the record itself, so a test can also plant a stored puzzle by writing
    // through it.
    SaveGameActivePuzzle& stored() const { return kit.record().simplypuzzleActivePuzzle; }

    ModeKit kit;
    QLSimplyPuzzle* mode = nullptr;
    QLSimplyPuzzleMenu* menu = nullptr;
};

// Positions of the radio buttons, which are not the numbers used elsewhere. Sudoku is button 2,
// type 4 in requests to the bank, and type 8 in the mode's own log message.
enum { kCrossword = 0, kFitword = 1, kSudoku = 2, kWordsearch = 3 };

} // namespace

TEST(SimplyPuzzle, EntryOffersBeginnerAndCrosswordAndPlayStartsOne) {
    Rig r;
    EXPECT_EQ("bg[simply_puzzle_bg] menu[simply_puzzle_menu]", r.kit.layers());
    EXPECT_TRUE(r.menu->IsOpen());
    EXPECT_EQ(r.menu->m_createScreen, r.menu->GetActiveScreen());
    EXPECT_STREQ("T38", r.menu->m_difficultyString);
    EXPECT_STREQ("T53", r.menu->m_puzzleString);
    EXPECT_TRUE(r.radios()[0]->m_bOn);
    r.play(kCrossword);
    // takeCalls hands over the calls made since it was last asked and empties the list, so each
    // check covers just the steps before it.
    EXPECT_EQ(std::vector<std::string>{"random type 1 difficulty 1 language 0"}, r.kit.services.takeCalls());
    EXPECT_EQ("bg[simply_puzzle_bg] game[game]", r.kit.layers());
    EXPECT_TRUE(r.menu->IsGame());
    EXPECT_EQ(QL_PUZZLE_CROSSWORD, r.mode->GetCurrentPuzzleType());
    // The spell-out word reaches the screen between SetPuzzle and Play. It comes from puzzle 3;
    // puzzle 4 would give no such call.
    EXPECT_EQ((std::vector<std::string>{"SetPuzzle 3 mode 2", "SetSpellout ACT", "Play"}), r.kit.services.takeScreenCalls());
    // The backdrop goes to mode 3 for a puzzle and is back at 0 once the menu returns, as the
    // anagram test checks.
    EXPECT_EQ(3, r.kit.backdrop(r.mode)->GetMode());
}

TEST(SimplyPuzzle, ARadioButtonSwitchesTheOthersOffAndChoosesTheType) {
    Rig r;
    const int types[] = {QL_PUZZLE_CROSSWORD, QL_PUZZLE_FITWORD, QL_PUZZLE_SUDOKU, QL_PUZZLE_WORDSEARCH};
    const int bankTypes[] = {1, 3, 4, 2};
    // Crossword is already on at entry, so it comes last: that way each of the four presses is a
    // real change of choice.
    for (int pick : {kSudoku, kFitword, kWordsearch, kCrossword}) {
        // Cleared for each press, so that the last sound number read below belongs to this press
        // and not to an earlier one.
        r.kit.log.clear();
        r.kit.play(modekit::press(*r.menu, r.radios()[(size_t)pick]));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(i == pick, r.radios()[(size_t)i]->m_bOn) << pick << " " << i;
        EXPECT_EQ(types[pick], r.menu->m_game);
        EXPECT_EQ(std::string(r.radios()[(size_t)pick]->m_text.CStr()), r.menu->m_puzzleString);
        EXPECT_EQ(10, r.kit.log.ids().back());
    }
    r.play(kSudoku);
    // Exactly one call is expected after five radio presses and a Play, which shows that choosing
    // a type asks nothing of the bank.
    EXPECT_EQ(std::vector<std::string>{"random type " + std::to_string(bankTypes[kSudoku]) + " difficulty 1 language 0"},
              r.kit.services.takeCalls());
}

TEST(SimplyPuzzle, TheSpinnerChoosesTheBankDifficultyAndTheDebugProfileHasMini) {
    struct {
        const char* name;
        // With "MINI" in front the index equals the difficulty; without it the list starts at 1,
        // so index 1 means difficulty 2.
        std::vector<int> emitted;  // by spinner index
        const char* first;
    } const cases[] = {{kDebug, {0, 1, 2, 3}, "MINI"}, {"ANNA", {1, 2, 3}, "T38"}};
    for (const auto& c : cases) {
        Rig r(c.name);
        TUISpinner* spinner = r.spinner();
        // An assertion that stops the test, because the loop below uses the spinner's size to
        // index the expected values.
        ASSERT_EQ((int)c.emitted.size(), spinner->m_textList.Size()) << c.name;
        EXPECT_STREQ(c.first, r.menu->m_difficultyString);
        EXPECT_EQ(c.emitted[0], r.menu->m_difficulty) << c.name;
        for (int i = 0; i < spinner->m_textList.Size(); ++i) {
            spinner->m_index = i;
            r.menu->SpinnerPressed(r.menu->m_createScreen, spinner);
            EXPECT_EQ(c.emitted[(size_t)i], r.menu->m_difficulty) << c.name << " " << i;
            EXPECT_EQ(std::string(spinner->m_textList(i).CStr()), r.menu->m_difficultyString);
        }
        // Through the toolkit: back to the first entry, one step right, Play.
        spinner->m_index = 0;
        r.menu->SpinnerPressed(r.menu->m_createScreen, spinner);
        r.kit.play(modekit::press(*r.menu, spinner, 1));
        EXPECT_EQ(1, spinner->m_index);
        // The ordinary profile now asks for difficulty 2, where the bank holds nothing. The check
        // is therefore on the request alone, not on a puzzle having started.
        r.play(kCrossword);
        EXPECT_EQ(std::vector<std::string>{"random type 1 difficulty " + std::to_string(c.emitted[1]) + " language 0"},
                  r.kit.services.takeCalls())
            << c.name;
    }
}

TEST(SimplyPuzzle, AQuitPuzzleIsStoredAndResumedAtTheNextEntryOnce) {
    Rig r;
    r.play(kWordsearch);
    const int savesBefore = r.saves();
    r.mode->QuitPuzzle();  // the pause menu's quit
    EXPECT_EQ(0, r.kit.current()) << "back to the front end";
    EXPECT_EQ(savesBefore + 1, r.saves());
    ASSERT_TRUE(r.stored().bActive);
    EXPECT_EQ((u32)QL_PUZZLE_WORDSEARCH, r.stored().type);
    EXPECT_EQ(2u, r.stored().id);
    // The fake screen's saved state begins with the bytes 1 to 12, so a state stored or loaded at
    // a wrong offset would show here.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(i + 1, r.stored().data[i]);

    // Drops what the first game recorded, so that the lists below hold just the calls made by
    // resuming.
    r.kit.services.takeCalls();
    r.kit.services.takeScreenCalls();
    r.kit.enter();
    // Resuming fetches the stored id with "get" instead of drawing at random. The saved state goes
    // in last, after SetPuzzle and Play.
    EXPECT_EQ(std::vector<std::string>{"get 2 language 0"}, r.kit.services.takeCalls());
    EXPECT_EQ((std::vector<std::string>{"SetPuzzle 2 mode 2", "Play", "LoadPuzzleState"}), r.kit.services.takeScreenCalls());
    // The whole 210-byte field is handed to the screen, not just the bytes that carry data.
    ASSERT_EQ(210u, r.screen()->loaded.size());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(i + 1, r.screen()->loaded[(size_t)i]);
    EXPECT_EQ("bg[simply_puzzle_bg] game[game]", r.kit.layers());
    EXPECT_TRUE(r.menu->IsOpen()) << "the menu stays open under the resumed puzzle";
    // Resuming uses the record up: the flag is cleared and all 210 bytes are zeroed, which is why
    // the next entry finds nothing to resume.
    EXPECT_FALSE(r.stored().bActive);
    EXPECT_EQ(std::vector<u8>(210, 0), std::vector<u8>(r.stored().data, r.stored().data + 210));

    // Leaves by switching the sub-game directly. Going through QuitPuzzle would store the puzzle
    // again and the next entry would resume it.
    r.kit.driver.world()->SetCurrentSubGame(0);
    r.kit.enter();
    EXPECT_TRUE(r.kit.services.takeCalls().empty()) << "the second entry starts from the menu";
    EXPECT_EQ("bg[simply_puzzle_bg] menu[simply_puzzle_menu]", r.kit.layers());
}

TEST(SimplyPuzzle, AStateThatDoesNotFitIsNotStoredAndAStoredPuzzleTheBankLacksIsDiscarded) {
    Rig r;
    r.play(kFitword);
    // A size of 0 counts as not fitting too, so the record stays inactive although the player quit
    // in mid-puzzle.
    r.screen()->saveSize = 0;
    r.mode->QuitPuzzle();
    EXPECT_FALSE(r.stored().bActive);
    EXPECT_NE(std::string::npos, r.kit.log.text().find("does not fit the save"));

    // A record planted by hand: the bank's ids run from 1 to 6, so looking up 99 fails. The entry
    // must then clear the record and fall back to the menu instead of trying it again each time.
    r.stored().bActive = true;
    r.stored().type = QL_PUZZLE_CROSSWORD;
    r.stored().id = 99;
    r.kit.enter();
    EXPECT_NE(std::string::npos, r.kit.log.text().find("The stored crossword 99 cannot be played: discarded"));
    EXPECT_FALSE(r.stored().bActive);
    EXPECT_EQ("bg[simply_puzzle_bg] menu[simply_puzzle_menu]", r.kit.layers());

    // A bank with nothing to give: Play starts nothing and the menu stays, open.
    r.kit.services.exhausted = true;
    r.play(kSudoku);
    EXPECT_EQ("bg[simply_puzzle_bg] menu[simply_puzzle_menu]", r.kit.layers());
    EXPECT_TRUE(r.menu->IsOpen());
    EXPECT_NE(std::string::npos, r.kit.log.text().find("QLSimplyPuzzle: no puzzle of type 8 to start"));
}

TEST(SimplyPuzzle, ASolvedCrosswordWithASpellOutLeadsIntoTheAnagramAndBack) {
    Rig r(kDebug);
    // Without this step the request would go out at difficulty 0, which has no Crossword in the
    // bank, and no puzzle screen would appear.
    r.beginner();
    r.play(kCrossword);
    ASSERT_NE(nullptr, r.screen());
    // Taken after the puzzle has started, so that the two saves counted below are the one at the
    // solved puzzle and the one at the anagram's end.
    const int saves = r.saves();
    r.end(4);
    ASSERT_NE(nullptr, r.mode->GetAnagram());
    EXPECT_STREQ("ACT", r.mode->GetAnagram()->m_string);
    EXPECT_EQ(1, r.mode->GetAnagram()->m_state);
    EXPECT_EQ(QL_PUZZLE_SPELLOUT, r.mode->GetCurrentPuzzleType());
    // The puzzle's layer is gone and the menu's is back while the anagram runs; the current type
    // is what tells the two situations apart.
    EXPECT_EQ("bg[simply_puzzle_bg] menu[simply_puzzle_menu]", r.kit.layers());
    EXPECT_EQ(saves + 1, r.saves()) << "saved before the anagram starts";
    EXPECT_EQ(0, r.kit.backdrop(r.mode)->GetMode());

    // Paused, the pause menu knows the spell-out runs.
    r.mode->GetAnagram()->GamePauseSignal();
    EXPECT_TRUE(r.kit.pauseMenu->m_bSpellout);
    // Takes the pause menu off the menu layer by hand, so that the mode's own UI is on top again
    // for the key press and for the last check.
    r.kit.driver.layer("menu")->RemoveUI(r.kit.pauseMenu.get());

    // The debug key ends it inside its own tick, where the mode destroys it.
    r.kit.play("press PLUS\nwait 2\nrelease PLUS\nwait 2\n");
    EXPECT_EQ(nullptr, r.mode->GetAnagram());
    EXPECT_FALSE(r.mode->IsAnagramRunning());
    EXPECT_EQ(saves + 2, r.saves());
    EXPECT_EQ(r.menu->m_createScreen, r.menu->GetActiveScreen());
    EXPECT_EQ(r.mode->GetModeUI(), r.kit.top());
}

TEST(SimplyPuzzle, NoAnagramFollowsOtherPuzzlesOrOnesNotSolved) {
    Rig r;
    // The cases share one Rig and run in order, because a prepared anagram carries over. The
    // failed Fitword leaves its anagram prepared without starting it, and the Crossword after it,
    // having no spell-out, must clear that one away.
    struct {
        int radio;
        int state;  // at the end
        bool prepared;  // an anagram left prepared afterwards
    } const cases[] = {
        {kSudoku, 4, false},
        {kWordsearch, 4, false},
        {kFitword, 1, true},     // failed: the anagram stays prepared
        {kCrossword, 4, false},  // the second Crossword, without a spell-out: the old one is gone
    };
    // Uses up puzzle 3, so that the Crossword in the last case is number 4.
    r.play(kCrossword);  // the first Crossword (the spell-out one), abandoned
    r.mode->AbandonPuzzle();
    for (const auto& c : cases) {
        r.play(c.radio);
        r.end(c.state);
        EXPECT_EQ(nullptr, r.mode->GetAnagram()) << c.radio;
        EXPECT_EQ(c.prepared, r.mode->GetPreparedAnagram() != nullptr) << c.radio;
        EXPECT_EQ("bg[simply_puzzle_bg] menu[simply_puzzle_menu]", r.kit.layers());
    }
    // Confirms that the last case really played the Crossword without a spell-out; with puzzle 3
    // it would have tested something else.
    EXPECT_EQ(4, r.screen()->puzzleId);
}

TEST(SimplyPuzzle, TheDebugPadStepsAtOnceAfterSixTenthsAndThenEveryThreeTenths) {
    // At 60 frames a second the steps fall on the press and about 36, 54, 72 and 90 frames later.
    // Held for 45 frames that makes 2 steps, for 80 frames 4, and for 100 frames 5, as the next
    // would come at 108.
    struct {
        const char* name;
        int frames;  // held
        int steps;
    } const cases[] = {{kDebug, 1, 1},  {kDebug, 30, 1}, {kDebug, 45, 2},      {kDebug, 60, 3},
                       {kDebug, 80, 4}, {kDebug, 100, 5}, {ModeKit::kPlayerName, 100, 0}};
    for (const auto& c : cases) {
        Rig r(c.name);
        // Four entries mean the debug list, which has to be moved off "MINI"; the ordinary list
        // already starts at difficulty 1.
        if (r.spinner()->m_textList.Size() == 4) r.beginner();
        r.play(kWordsearch);
        ASSERT_NE(nullptr, r.screen());
        r.kit.services.takeCalls();
        r.kit.play("press RIGHT\nwait " + std::to_string(c.frames) + "\nrelease RIGHT\n");
        int steps = 0;
        // Counts requests that begin with this text, not puzzles shown, since the bank has a
        // single Wordsearch and there is no second one to step to.
        for (const std::string& call : r.kit.services.takeCalls()) steps += call.rfind("next type 2", 0) == 0;
        EXPECT_EQ(c.steps, steps) << c.name << " held " << c.frames;
    }
}

TEST(SimplyPuzzle, SteppingPastTheEndOfTheListSounds24) {
    Rig r(kDebug);
    r.beginner();
    r.play(kCrossword);  // the list of Crosswords at difficulty 1: 3, 4
    r.kit.services.takeScreenCalls();
    // Stepping starts at the head of the list, not after the puzzle on screen, so the first step
    // gives 3 again and the second 4. The screen is kept and gets Reset in place of Play.
    for (int i = 0; i < 2; ++i) r.mode->Cheat(false);
    EXPECT_EQ((std::vector<std::string>{"SetPuzzle 3 mode 2", "Reset", "SetPuzzle 4 mode 2", "Reset"}),
              r.kit.services.takeScreenCalls());
    r.kit.log.clear();
    r.mode->Cheat(false);
    EXPECT_EQ(std::vector<int>{24}, r.kit.log.ids());
    EXPECT_NE(std::string::npos, r.kit.log.text().find("END OF PUZZLES\n"));
    EXPECT_TRUE(r.kit.services.takeScreenCalls().empty()) << "the puzzle on screen stays";
    // After running off the end, one step back lands on the last entry, 4, and does not skip to 3.
    r.mode->Cheat(true);
    EXPECT_EQ((std::vector<std::string>{"SetPuzzle 4 mode 2", "Reset"}), r.kit.services.takeScreenCalls());

    r.mode->AbandonPuzzle();
    r.play(kSudoku);
    r.kit.log.clear();
    r.mode->Cheat(false);
    EXPECT_NE(std::string::npos, r.kit.log.text().find("No cheat mode on Sudoku\n"));
}

TEST(SimplyPuzzle, ASudokuPlaysOnItsOwnScreenToTheEndAndTheMenuComesBack) {
    Rig r;
    // Has to be set before Play: from here on a Sudoku gets the game's real screen in place of the
    // kit's fake one, which the cast below confirms.
    r.kit.services.realScreens = QL_PUZZLE_SUDOKU;
    r.play(kSudoku);
    QLSudokuUI* screen = dynamic_cast<QLSudokuUI*>(r.mode->GetPuzzleScreen()->GetUI());
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(screen, r.kit.driver.ui()->FindUI("game"));
    EXPECT_EQ(1, screen->GetState());
    // The intro's button has to be clicked away before the grid takes input. Cell 40 is the one
    // left empty, the middle of the 81 (4 * 9 + 4), so a single right digit solves the puzzle.
    r.kit.play("click " + sudokufixture::centre(screen->GetWidget()->m_introContinueButtonSprite) + "\nwait 1\n" +
               sudokufixture::clickCell(9, 40) + sudokufixture::clickKey(screen->GetWidget(), sudokufixture::solution(9, 40)));
    r.kit.driver.run(200);
    EXPECT_EQ(4, screen->GetState());
    EXPECT_EQ("bg[simply_puzzle_bg] menu[simply_puzzle_menu]", r.kit.layers());
    // The mode is still the current sub-game: a solved puzzle returns to the menu, unlike a quit,
    // which goes to the front end.
    EXPECT_EQ(r.kit.modeIndex(), r.kit.current());
    EXPECT_EQ(r.menu->m_createScreen, r.menu->GetActiveScreen());
}
