// The mode skeleton on the mode kit: the heads-up pairs, the layers of a mode, a puzzle's start
// and end, pause and help, the return to the front end, and the menus' rebuild after a language
// change. A small mode of the test's own drives the parts every mode shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mode_kit.h"
#include "qlanagram.h"
#include "qlmodeui.h"

using namespace Tarko_lib;
using modekit::ModeKit;

namespace {

// A menu of one screen with a back button; counts its builds.
class TestMenu : public QLModeMenu {
public:
    // The member initialisers below run before this body, so Build counts from 0 and the pointers
    // it stores are not reset afterwards.
    TestMenu() { Build(); }
    void Build() override {
        // Records which language update the texts were built under; the rebuild test expects a
        // further Build only once this is out of date.
        m_languageBuilt = QLProfileManager::GetLanguageUpdateID();
        ++builds;
        screen = AddScreen();
        back = AddButton(screen, TUIString("Back"), TUI_POS_NEAR, TUI_POS_FAR, true, 160);
        // A build leaves the menu closed, so whoever shows it must open it afterwards, as Activate
        // does.
        m_state = kClosed;
    }
    void ButtonPressed(TUIScreen*, TUIButton* button) override {
        if (button == back) m_state = kClosed;
    }
    void ButtonSelected(TUIScreen*, TUIButton*) override {}
    void RadioButtonPressed(TUIScreen*, TUIRadioButton*) override {}
    void SpinnerPressed(TUIScreen*, TUISpinner*) override {}
    void RadioButtonSelected(TUIScreen*, TUIRadioButton*) override {}
    void SpinnerSelected(TUIScreen*, TUISpinner*) override {}

    int builds = 0;
    TUIScreen* screen = nullptr;
    TUIButton* back = nullptr;
};

// The common parts and nothing else: DoGameOver keeps the head's result and shows the menu.
class TestMode : public QLMode {
public:
    // The last three names can be seen from outside: the tests find "TestMode" in the log,
    // "test_bg" on the bg layer and "test_menu" on the menu layer.
    TestMode() : QLMode(Names{QL_GAMEMODE_TOURNAMENT, "TestMode", "test_bg", "test_menu"}) {}
    void Init() override {
        menu = new TestMenu;
        InitParts(menu, new TournamentUIWidget, new TournamentUI);
    }
    void Deinit() override { DeinitParts(); }
    void Activate() override {
        ActivateLayers();
        // Rebuild comes first because a build sets the state to closed and replaces the screen
        // pointer. Opening the menu or picking the screen earlier would be undone or would use an
        // old screen.
        menu->Rebuild();
        menu->m_state = QLModeMenu::kOpen;
        menu->SetActiveScreen(menu->screen);
    }
    // Starts from the caller's code and a time of 0, then lets GameOverHead change both from the
    // puzzle screen. If the current type is no known puzzle kind, the head is skipped and those
    // starting values are recorded. The float argument is ignored.
    void DoGameOver(int returnedState, float) override {
        int result = returnedState;
        float time = 0.0f;
        if (QLPuzzleKindOf(m_currentPuzzleType)) GameOverHead(result, time);
        results.push_back(result);
        times.push_back(time);
    }
    // Starts the bank's first puzzle of the kind.
    bool Start(int flag, bool anagram = true) {
        menu->m_state = QLModeMenu::kInGame;
        const QLPuzzleKind* kind = QLPuzzleKindOf(flag);
        // An unknown flag asks for bank type 0. The result may be null when the bank has nothing
        // to give; StartPuzzle is expected to refuse that and return false.
        Puzzle* puzzle = QLModeServices::Get().GetRandomPuzzle(kind ? kind->bankType : 0, 1, 0);
        const bool started = StartPuzzle(puzzle, flag, anagram);
        // Set only after a successful start, since DoGameOver uses it to decide whether there is a
        // puzzle to read a result from.
        if (started) m_currentPuzzleType = flag;
        return started;
    }
    // Skips the random pick and takes the puzzle as given, so a test can pair a puzzle with the
    // wrong flag. It leaves m_currentPuzzleType alone.
    bool StartAs(Puzzle* puzzle, int flag) { return StartPuzzle(puzzle, flag, true); }
    using QLMode::EndAnagram;
    using QLMode::StartAnagram;

    TestMenu* menu = nullptr;
    // Both vectors gain one entry per DoGameOver, so the same index in each belongs to the same
    // game over.
    std::vector<int> results;
    std::vector<float> times;
};

// A bank with one puzzle of each kind at difficulty 1; the word puzzles carry a spell-out.
std::vector<qtools::BankPuzzle> Bank() {
    return {{1, -1, 1, puzzlefixtures::sudoku(9, {40})},
            {2, -1, 1, puzzlefixtures::wordsearch()},
            {3, -1, 1, puzzlefixtures::crossword(true)},
            {5, -1, 1, puzzlefixtures::fitword(true)}};
}

// Adds the mode to a kit holding the four-puzzle bank and enters it, so each test begins with the
// menu showing. The mode pointer is only borrowed from the kit.
struct Rig {
    Rig() : kit(Bank()) {
        mode = kit.add<TestMode>();
        kit.enter();
    }
    ModeKit kit;
    TestMode* mode = nullptr;
};

} // namespace

TEST(ModeSkeleton, HeadsUpWidgetsAreObjectModelClassesOverTheWidgetBase) {
    for (lClass* record : {TournamentUIWidget::StaticClass(), QuickBlastUIWidget::StaticClass(),
                           SimplyPuzzleUIWidget::StaticClass(), FastAndFunUIWidget::StaticClass(),
                           HeadToHeadUIWidget::StaticClass(), QLAnagram::StaticClass()}) {
        // The superclass must be lUIWidget itself; a class in between would fail here.
        EXPECT_EQ(lUIWidget::StaticClass(), record->m_superClass) << record->m_className;
        EXPECT_TRUE(record->m_classConstructor != nullptr) << record->m_className;
    }
}

TEST(ModeSkeleton, EnteringShowsTheMenuOverTheBackdropAndAPuzzleTakesTheMenusPlace) {
    Rig r;
    EXPECT_EQ("bg[test_bg] menu[test_menu]", r.kit.layers());
    EXPECT_EQ(0, r.kit.backdrop(r.mode)->GetMode());
    EXPECT_EQ(r.mode->GetModeUI()->m_widget, r.mode->GetModeUI()->GetScreen());

    // Pairs each puzzle flag with the backdrop mode expected while that puzzle is on screen; the
    // menu's own value is 0.
    struct {
        int flag;
        int background;
    } const kinds[] = {{QL_PUZZLE_SUDOKU, 1}, {QL_PUZZLE_FITWORD, 2}, {QL_PUZZLE_CROSSWORD, 3}, {QL_PUZZLE_WORDSEARCH, 4}};
    for (const auto& k : kinds) {
        ASSERT_TRUE(r.mode->Start(k.flag)) << k.flag;
        EXPECT_EQ("bg[test_bg] game[game]", r.kit.layers()) << k.flag;
        EXPECT_EQ(k.background, r.kit.backdrop(r.mode)->GetMode()) << k.flag;
        EXPECT_EQ(k.flag, r.mode->GetPuzzleScreen()->GetTypeFlag());
        const bool word = k.flag == QL_PUZZLE_FITWORD || k.flag == QL_PUZZLE_CROSSWORD;
        // Takes the calls recorded for this start. The exact counts below also need the calls of
        // the previous kind to be gone: a crossword gives SetPuzzle, SetSpellout and Play, a
        // sudoku only the first and last.
        std::vector<std::string> calls = r.kit.services.takeScreenCalls();
        ASSERT_EQ(word ? 3u : 2u, calls.size()) << k.flag;
        // A find result of 0 means the call begins with that text, not merely contains it.
        EXPECT_EQ(0u, calls[0].find("SetPuzzle ")) << calls[0];
        EXPECT_NE(std::string::npos, calls[0].find(" mode 0"));
        if (word) {
            EXPECT_EQ(0u, calls[1].find("SetSpellout ")) << calls[1];
        }
        EXPECT_EQ("Play", calls.back());
        EXPECT_EQ(word, r.mode->GetPreparedAnagram() != nullptr) << "an anagram prepared for a spell-out";
        r.mode->OnGameOver();
        EXPECT_EQ("bg[test_bg] menu[test_menu]", r.kit.layers()) << k.flag;
    }
}

TEST(ModeSkeleton, GameOverKeepsTheCallersCodeUnlessThePuzzleIsComplete) {
    Rig r;
    // The puzzle screens report 0, 1 and 4; 2 and 3 would stand for failed and gave up.
    const int states[] = {0, 1, 2, 3, 4};
    // The row is the screen's state and the column the code passed in. States 0 and 1 keep the
    // code, while 2, 3 and 4 replace it with 1, 2 and 0: state 3 with code 1 gives 2.
    const int expected[5][4] = {
        // code 0  1  2  3
        {0, 1, 2, 3},  // state 0
        {0, 1, 2, 3},  // state 1
        {1, 1, 1, 1},  // state 2
        {2, 2, 2, 2},  // state 3
        {0, 0, 0, 0},  // state 4
    };
    for (int s = 0; s < 5; ++s) {
        for (int code = 0; code < 4; ++code) {
            ASSERT_TRUE(r.mode->Start(QL_PUZZLE_WORDSEARCH));
            // The state is set after the start, on the screen that start opened, and before
            // DoGameOver reads it.
            r.kit.services.screen()->state = states[s];
            r.kit.services.screen()->time = 12.5f;
            r.mode->DoGameOver(code, 0.0f);
            EXPECT_EQ(expected[s][code], r.mode->results.back()) << "state " << states[s] << " code " << code;
            // The time must come from the screen, since the call above passed 0.
            EXPECT_EQ(12.5f, r.mode->times.back());
        }
    }
    // The game-over slot is cut: a late signal from the ended puzzle does nothing.
    const size_t ends = r.mode->results.size();
    // The twenty combinations have each left one result, and the count must stay there when the
    // ended screen signals again.
    r.kit.services.screen()->FireGameOver();
    EXPECT_EQ(ends, r.mode->results.size());
}

TEST(ModeSkeleton, AGameOverInsideThePuzzleWidgetsTickLeavesAConsistentLayerStack) {
    Rig r;
    ASSERT_TRUE(r.mode->Start(QL_PUZZLE_SUDOKU));
    // Arms the screen so that the game over arises inside the next frame's tick, while the layers
    // it changes are being ticked.
    r.kit.services.screen()->SolveInNextTick();
    r.kit.driver.run(1);
    ASSERT_EQ(1u, r.mode->results.size());
    EXPECT_EQ(0, r.mode->results[0]);
    EXPECT_EQ("bg[test_bg] menu[test_menu]", r.kit.layers());
    EXPECT_EQ(r.mode->GetModeUI(), r.kit.top());
    // A puzzle started again from inside the menu's own tick replaces the old screen as it goes.
    r.kit.driver.run(2);
    ASSERT_TRUE(r.mode->Start(QL_PUZZLE_SUDOKU));
    EXPECT_EQ("bg[test_bg] game[game]", r.kit.layers());
    r.kit.driver.run(2);
}

TEST(ModeSkeleton, PauseTellsThePauseMenuTheModeAndWhetherTheAnagramRuns) {
    Rig r;
    ASSERT_TRUE(r.mode->Start(QL_PUZZLE_CROSSWORD));
    r.kit.services.screen()->FirePause();
    EXPECT_EQ(r.kit.pauseMenu.get(), r.kit.top());
    EXPECT_EQ("bg[test_bg] game[game pause_menu]", r.kit.layers());
    EXPECT_EQ(QL_GAMEMODE_TOURNAMENT, r.kit.pauseMenu->m_gameMode);
    // The crossword has an anagram prepared by now, but it is not running, so the flag stays
    // false.
    EXPECT_FALSE(r.kit.pauseMenu->m_bSpellout);
    EXPECT_EQ(0, r.kit.backdrop(r.mode)->GetMode());
    r.mode->ResumePuzzle();
    EXPECT_EQ(3, r.kit.backdrop(r.mode)->GetMode());
    // The test takes the pause menu off the layer itself, so that the help screen is checked
    // against a stack without it.
    r.kit.driver.layer("game")->RemoveUI(r.kit.pauseMenu.get());

    r.kit.services.screen()->FireHelp();
    EXPECT_EQ(&r.kit.help, r.kit.top());
    EXPECT_EQ(0, r.kit.backdrop(r.mode)->GetMode());
    r.kit.driver.layer("game")->RemoveUI(&r.kit.help);
    // State 4 ends the crossword as complete, and its prepared anagram is still there for
    // StartAnagram.
    r.kit.services.screen()->state = 4;
    r.mode->OnGameOver();

    // The prepared anagram runs in place of the menu.
    r.mode->StartAnagram();
    // Called on the mode directly, as the puzzle has ended and its screen is no longer the one to
    // pause. The pause menu now lands on the menu layer, not the game layer.
    r.mode->OnGamePause();
    EXPECT_TRUE(r.kit.pauseMenu->m_bSpellout);
    EXPECT_EQ("bg[test_bg] menu[test_menu pause_menu]", r.kit.layers());
    r.mode->ResumePuzzle();
    EXPECT_EQ(0, r.kit.backdrop(r.mode)->GetMode()) << "the menus' look while the anagram runs";
    r.mode->EndAnagram();
}

TEST(ModeSkeleton, TheMenusHelpButtonOpensHelpOverTheMenu) {
    Rig r;
    // Cleared so that the single id expected below can only come from OnHelp.
    r.kit.log.clear();
    r.mode->OnHelp();
    EXPECT_EQ("bg[test_bg] menu[test_menu help_menu]", r.kit.layers());
    EXPECT_EQ(std::vector<int>{2}, r.kit.log.ids());
}

TEST(ModeSkeleton, AClosedMenuReturnsToTheFrontEndAtTheNextHeadsUpTick) {
    Rig r;
    r.kit.driver.run(3);
    EXPECT_EQ(r.kit.modeIndex(), r.kit.current()) << "an open menu stays";
    r.mode->menu->m_state = QLModeMenu::kInGame;
    r.kit.driver.run(3);
    EXPECT_EQ(r.kit.modeIndex(), r.kit.current()) << "nor does a menu in game return by itself";
    r.mode->menu->m_state = QLModeMenu::kOpen;
    // Pressing back reaches ButtonPressed, which closes the menu; a later heads-up tick sees that
    // and makes sub-game 0 current.
    r.kit.play(modekit::press(*r.mode->menu, r.mode->menu->back));
    EXPECT_EQ(0, r.kit.current());
    EXPECT_EQ("", r.kit.layers()) << "the mode's two layers went (the front end stand-in pushes none)";
}

TEST(ModeSkeleton, AMissingPuzzleStartsNothingAndAStartForgetsAnOldAnagram) {
    Rig r;
    ASSERT_TRUE(r.mode->Start(QL_PUZZLE_FITWORD));
    ASSERT_NE(nullptr, r.mode->GetPreparedAnagram());
    r.mode->DoGameOver(2, 0.0f);  // given up: the anagram stays prepared
    EXPECT_NE(nullptr, r.mode->GetPreparedAnagram());

    r.kit.services.exhausted = true;
    r.kit.log.clear();
    EXPECT_FALSE(r.mode->Start(QL_PUZZLE_SUDOKU));
    EXPECT_NE(std::string::npos, r.kit.log.text().find("TestMode: no puzzle of type 8 to start"));
    EXPECT_EQ("bg[test_bg] menu[test_menu]", r.kit.layers());
    // The start that failed must still have dropped the fitword's anagram, so the clearing cannot
    // wait until a puzzle is known to exist.
    EXPECT_EQ(nullptr, r.mode->GetPreparedAnagram()) << "no later puzzle plays an old puzzle's anagram";

    // A record of another kind than asked for (a damaged save) starts nothing either.
    r.kit.services.exhausted = false;
    r.kit.log.clear();
    Puzzle* sudoku = QLModeServices::Get().GetPuzzle(1, 0);
    // A null puzzle would be refused too, and the mismatch of kinds would then go untested.
    ASSERT_NE(nullptr, sudoku);
    r.mode->menu->m_state = QLModeMenu::kInGame;
    EXPECT_FALSE(r.mode->StartAs(sudoku, QL_PUZZLE_WORDSEARCH));
    EXPECT_EQ("bg[test_bg] menu[test_menu]", r.kit.layers());
}

TEST(ModeSkeleton, AMenuRebuildsOnlyAfterALanguageChange) {
    Rig r;
    // Takes the count as a baseline, since entering the mode has already built the menu at least
    // once.
    const int builds = r.mode->menu->builds;
    r.mode->menu->Rebuild();
    EXPECT_EQ(builds, r.mode->menu->builds);
    QLProfileManager::SetLanguage(QL_LANGUAGE_FRENCH, false, false);
    r.mode->menu->Rebuild();
    EXPECT_EQ(builds + 1, r.mode->menu->builds);
    // Build adds a screen each time, so two would remain here if a rebuild did not clear the list
    // first.
    EXPECT_EQ(1, r.mode->menu->m_screenList.Size()) << "the old screens went";
}

TEST(ModeSkeleton, DeinitDestroysTheAnagramsPreparedAndRunning) {
    Rig r;
    ASSERT_TRUE(r.mode->Start(QL_PUZZLE_CROSSWORD));
    r.kit.services.screen()->state = 4;
    r.mode->OnGameOver();
    r.mode->StartAnagram();
    // The crossword's anagram is running when this start prepares one for the fitword, so the mode
    // holds two at once.
    ASSERT_TRUE(r.mode->Start(QL_PUZZLE_FITWORD));
    ASSERT_NE(nullptr, r.mode->GetAnagram());
    ASSERT_NE(nullptr, r.mode->GetPreparedAnagram());
    // Makes another sub-game current before Deinit, so the mode is not torn down while it is the
    // active one.
    r.kit.driver.world()->SetCurrentSubGame(0);
    r.kit.log.clear();
    r.mode->Deinit();
    EXPECT_EQ(2, countOf(r.kit.log.text(), "~QLAnagram()"));
    EXPECT_EQ(nullptr, r.kit.driver.ui()->FindUI("test_menu"));
    EXPECT_EQ(nullptr, r.kit.driver.ui()->FindUI("game"));
}
