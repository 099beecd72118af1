// The Simply Puzzle stand-in plays: it deals Sudoku and Wordsearch in turn from the bank, shows
// each as the screen "game" on its own layer, and goes back to the front end at the end.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../game/puzzlebank_fixtures.h"
#include "qlbackgroundui.h"
#include "qlbackgroundwidget.h"
#include "qlgametypes.h"
#include "qlpausemenuui.h"
#include "qlsimplypuzzle.h"
#include "qlsudoku.h"
#include "qlsudokuwidget.h"
#include "qlwordsearchui.h"
#include "sudoku_fixture.h"

using namespace Tarko_lib;
using namespace sudokufixture;

namespace {

// A screen that only stands where another is looked up by name.
class Probe : public lUI {
public:
    void Init() override {}
    void Deinit() override {}
    void Activate(lUILayer*) override {}
    void Deactivate(lUILayer*) override {}
    lUIWidget* GetScreen() override { return nullptr; }
    void Tick(float) override {}
};

// The world with a front end (sub-game 0) and the stand-in (sub-game 1), over a bank holding
// one Sudoku (one cell to fill) and one Wordsearch of difficulty 1.
class Mode {
public:
    Mode() {
        driver.disc.addTexts();
        driver.disc.addEffects();
        driver.disc.addPuzzleBanks({{1, -1, 1, puzzlefixtures::sudoku(9, {40})}, {2, -1, 1, puzzlefixtures::wordsearch()},
                                    {3, -1, 2, puzzlefixtures::sudoku(9, {1, 2})}});
        std::vector<std::string> names = sprites();
        for (const char* ws : {"ws_cell", "ws_cap_start", "ws_cap_middle", "ws_cap_end", "WS_BG_Grid_BG", "WS_BG_Clue_BG"})
            names.push_back(ws);
        uifixture::addUi(driver.disc, names);
        driver.start();
        QLProfileManager::SetLanguage(QL_LANGUAGE_UK_ENGLISH, false, true);
        QLProfileManager::SetActiveProfile(0);
        driver.addSubGame(new QLStandInSubGame("QLFrontEnd", false), true);
        mode = new QLSimplyPuzzle;
        driver.addSubGame(mode);
    }
    ~Mode() { driver.world()->SetCurrentSubGame(-1); }
    void enter() {
        driver.world()->SetCurrentSubGame(1);
        driver.run(1);
    }
    lUI* top() {
        lUIManager* ui = driver.ui();
        return ui->GetNumLayers() ? ui->GetLayer(ui->GetNumLayers() - 1)->GetTopUI() : nullptr;
    }
    int current() const { return driver.world()->GetCurrentSubGameIndex(); }
    bool play(const std::string& script) { return driver.play("wait 1\n" + script); }

    Probe pause, help;  // outlive the driver
    ScreenDriver driver;
    QLSimplyPuzzle* mode = nullptr;  // the world's
};

} // namespace

TEST(SimplyPuzzleStandIn, DealsSudokuAndWordsearchInTurnOnTheLayerGame) {
    Mode m;
    for (int round = 0; round < 3; ++round) {
        m.enter();
        const bool sudoku = round % 2 == 0;
        ASSERT_EQ(sudoku, m.mode->GetSudokuScreen() != nullptr) << round;
        ASSERT_EQ(!sudoku, m.mode->GetWordsearchScreen() != nullptr) << round;
        lUI* screen = sudoku ? (lUI*)m.mode->GetSudokuScreen() : (lUI*)m.mode->GetWordsearchScreen();
        EXPECT_EQ(screen, m.driver.ui()->FindUI("game"));
        EXPECT_STREQ("game", m.driver.ui()->GetLayer(m.driver.ui()->GetNumLayers() - 1)->GetId());
        EXPECT_EQ(screen, m.top());
        if (sudoku) {
            EXPECT_EQ(1, m.mode->GetSudokuScreen()->GetState());
            EXPECT_EQ(1, m.mode->GetSudokuScreen()->GetWidget()->m_difficulty) << "bank difficulty 1";
        } else {
            EXPECT_EQ(1, m.mode->GetWordsearchScreen()->GetState());
        }
        m.driver.world()->SetCurrentSubGame(0);
        EXPECT_EQ(nullptr, m.driver.ui()->FindUI("game"));
        EXPECT_EQ(0, m.driver.ui()->GetNumLayers());
    }
}

TEST(SimplyPuzzleStandIn, PlaysASudokuToTheEndAndReturnsToTheFrontEnd) {
    Mode m;
    m.enter();
    QLSudokuUI* screen = m.mode->GetSudokuScreen();
    ASSERT_NE(nullptr, screen);
    m.play("click 320 267\nwait 1\n" + clickCell(9, 40) + clickKey(screen->GetWidget(), solution(9, 40)));
    m.driver.run(200);
    EXPECT_EQ(0, m.current());
    EXPECT_EQ(nullptr, m.mode->GetSudokuScreen());
    EXPECT_EQ(nullptr, m.driver.ui()->FindUI("game"));
}

TEST(SimplyPuzzleStandIn, MenuPausesWhenThereIsAPauseMenuAndHelpOpensTheHelpScreen) {
    Mode m;
    m.enter();
    QLSudokuUI* screen = m.mode->GetSudokuScreen();
    ASSERT_NE(nullptr, screen);
    m.driver.add("help_menu", &m.help);
    m.play("click 320 417\nclick 320 417\n");  // HELP: lit, then pressed
    EXPECT_EQ(&m.help, m.top());
    m.driver.layer("game")->RemoveUI(&m.help);
    m.driver.run(1);  // back on the puzzle, A at rest

    // Without a pause menu the menu button ends the puzzle; with one it pauses on the layer.
    m.driver.add("pause_menu", &m.pause);
    m.play("click 320 267\nwait 1\nclick " + centre(screen->GetWidget()->m_menuSprite) + "\n");
    EXPECT_EQ(&m.pause, m.top());
    EXPECT_EQ(1, m.current());
    m.driver.ui()->RemoveUI("pause_menu");
    m.driver.layer("game")->RemoveUI(&m.pause);
    m.driver.run(1);
    m.play("click " + centre(screen->GetWidget()->m_menuSprite) + "\n");
    m.driver.run(1);
    EXPECT_EQ(0, m.current());
    EXPECT_EQ(0, m.driver.ui()->GetNumLayers());
}

TEST(SimplyPuzzleStandIn, ItsBackdropShowsThePuzzlesLookAndTheMenusLookWhilePaused) {
    std::unique_ptr<QLPauseMenuUI> pauseScreen;  // outlives the driver
    Mode m;
    pauseScreen = std::make_unique<QLPauseMenuUI>(m.driver.world());
    QLPauseMenuUI* pause = pauseScreen.get();
    m.driver.add("pause_menu", pause);
    m.enter();
    QLSudokuUI* screen = m.mode->GetSudokuScreen();
    ASSERT_NE(nullptr, screen);
    QLBackgroundUI* backdrop = m.mode->GetBackgroundUI();
    ASSERT_NE(nullptr, backdrop);
    ASSERT_NE(nullptr, backdrop->GetBackground());
    EXPECT_EQ(backdrop, m.driver.ui()->FindUI("simply_puzzle_bg"));
    ASSERT_EQ(2, m.driver.ui()->GetNumLayers());
    EXPECT_STREQ("bg", m.driver.ui()->GetLayer(0)->GetId());
    EXPECT_EQ(backdrop, m.driver.ui()->GetLayer(0)->GetTopUI());
    EXPECT_EQ(1, backdrop->GetBackground()->GetMode()) << "the Sudoku look";

    m.play("click 320 267\nwait 1\nclick " + centre(screen->GetWidget()->m_menuSprite) + "\n");
    EXPECT_EQ(pause, m.top());
    EXPECT_EQ(QL_GAMEMODE_SIMPLYPUZZLE, pause->m_gameMode);
    EXPECT_FALSE(pause->m_bSpellout);
    EXPECT_EQ(0, backdrop->GetBackground()->GetMode()) << "the menus' look while paused";
    m.mode->ResumePuzzle();
    EXPECT_EQ(1, backdrop->GetBackground()->GetMode());
    backdrop->GetBackground()->SetMode(0);
    m.mode->ResetPuzzle();
    EXPECT_EQ(1, backdrop->GetBackground()->GetMode());

    // The next deal, a Wordsearch, reuses the backdrop in the Wordsearch look.
    m.driver.world()->SetCurrentSubGame(0);
    EXPECT_EQ(0, m.driver.ui()->GetNumLayers());
    m.enter();
    ASSERT_NE(nullptr, m.mode->GetWordsearchScreen());
    EXPECT_EQ(backdrop, m.mode->GetBackgroundUI());
    EXPECT_EQ(4, backdrop->GetBackground()->GetMode());
}
