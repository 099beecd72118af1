// The pause menu over a stand-in puzzle screen, played with the pointer and A: the items of each
// mode, the confirmation page, and what each way out calls on the paused mode and in which order.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>

#include "framework/lmenu.h"
#include "menu_screens.h"
#include "qlfastandfun.h"
#include "qlheadtohead.h"
#include "qlmenudata.h"
#include "qlmenuwidget.h"
#include "qlpausemenuui.h"
#include "qlprofile.h"
#include "qlquickblast.h"
#include "qlsimplypuzzle.h"
#include "qltournament.h"
#include "report_capture.h"
#include "screen_driver.h"
#include "tarko/platform/llog.h"
#include "ui_fixture.h"

using namespace Tarko_lib;

namespace {

// Where the pointer presses: the root's rows (button-scroll mode: centred, six rows 50 apart
// from y 90, hidden rows taking no room), the confirmation page's Yes and No (two rows from
// y 190) and the options page's effects row arrow (two rows with volume bars from y 190).
std::string row(int visibleRow) { return "320 " + std::to_string(110 + 50 * visibleRow); }
const char* const kYes = "320 210";
const char* const kNo = "320 260";
const char* const kEffectsUp = "439 210";
// What Quick Blast logs when its whole run ends (its menu shows the results).
const char* const kRunEnded = "PostGameMenu\n";

lUILayer* s_gameLayer = nullptr;
lUI* s_pauseMenu = nullptr;

// A stand-in mode that logs each pause-menu operation together with whether the pause menu was
// still on its layer at the time: "ResumePuzzle with the menu up".
template <class Mode>
class Recording : public Mode {
public:
    // Stays the current sub-game (a stand-in mode would go back to sub-game 0) and leaves the
    // layers to the test (a real mode pushes and pops its own).
    void Tick(float) override {}
    void Activate() override {}
    void Deactivate() override {}
    void QuitPuzzle() override { Note("QuitPuzzle"); }
    void AbandonPuzzle() override { Note("AbandonPuzzle"); }
    void ResetPuzzle() override { Note("ResetPuzzle"); }
    void ResumePuzzle() override { Note("ResumePuzzle"); }

private:
    static void Note(const char* what) {
        lLogFmt("%s with the menu %s\n", what, s_gameLayer->GetTopUI() == s_pauseMenu ? "up" : "down");
    }
};

class PauseMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver.disc.addTexts();
        uifixture::addUi(driver.disc);
        driver.start();
        menu = std::make_unique<QLPauseMenuUI>(withWorld() ? driver.world() : nullptr);
        QLProfileManager::SetActiveProfile(0);
        QLProfileManager::GetProfile(0)->SetSoundVolume(3);
        QLProfileManager::GetProfile(0)->SetMusicVolume(2);
        driver.add("help_menu", &help);
        driver.push("game", "game", &game);
        s_gameLayer = driver.layer("game");
        s_pauseMenu = menu.get();
    }
    virtual bool withWorld() const { return false; }

    // A mode of the world, current, given its QLGameMode. Quick Blast is initialised: ending its
    // run from the pause menu shows its menu's results.
    void play(int mode) {
        QLSubGame* modes[] = {new Recording<QLTournament>, new Recording<QLQuickBlast>, new Recording<QLSimplyPuzzle>,
                              new Recording<QLFastAndFun>, new Recording<QLHeadToHead>};
        for (int i = 0; i < 5; ++i)
            if (i != mode) delete modes[i];
        driver.addSubGame(modes[mode], true);
        if (mode == 1) modes[mode]->Init();
    }
    // As a mode pauses: the mode set, the menu pushed onto the top layer.
    void pause(int mode, bool bSpellout = false) {
        driver.add("pause_menu", menu.get());
        menu->SetGameMode(mode, bSpellout);
        s_gameLayer->PushUI(menu.get());
        driver.run(1);
    }
    bool paused() { return s_gameLayer->GetTopUI() == menu.get(); }
    int pageIdx() {
        lMenuNode* page = menu->m_menuWidget->GetMenu()->GetCurrentNode();
        return page ? page->m_menuIdx : -1;
    }

    // The screens outlive the driver, which takes them off its layers.
    std::unique_ptr<QLPauseMenuUI> menu;
    StandInScreen help, game;
    ScreenDriver driver;
};

// The menu given the driver's world, whose current sub-game play() sets.
class PauseMenuWorldTest : public PauseMenuTest {
protected:
    bool withWorld() const override { return true; }
};

} // namespace

TEST_F(PauseMenuWorldTest, EachPauseShowsTheItemsOfItsMode) {
    struct Case {
        int mode;
        bool bSpellout;
        bool quit, abandonMode, restart;
        int abandonText, abandonHelp;
    };
    const Case cases[] = {
        {0, false, true, false, true, 344, 345},   //
        {1, false, false, true, true, 344, 345},   //
        {2, false, true, false, true, 344, 345},   //
        {3, false, false, false, false, 532, 533}, //
        {4, false, false, false, false, 344, 345}, //
        {0, true, false, false, false, 344, 345},  // the spell-out of a Tournament
        {2, true, false, false, false, 344, 345},  // and of a Simply Puzzle
        {1, false, false, true, true, 344, 345},   // again, after pauses of other modes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.bSpellout ? " spell-out" : ""));
        pause(c.mode, c.bSpellout);
        EXPECT_EQ(35, pageIdx());
        QLMenuWidget* w = menu->m_menuWidget;
        EXPECT_EQ(0, w->IsItemDisabled(36));
        EXPECT_EQ(!c.quit, w->IsItemDisabled(37) == 1);
        EXPECT_EQ(0, w->IsItemDisabled(40));
        EXPECT_EQ(!c.abandonMode, w->IsItemDisabled(39) == 1);
        EXPECT_EQ(!c.restart, w->IsItemDisabled(38) == 1);
        EXPECT_EQ(0, w->IsItemDisabled(41));
        EXPECT_EQ(!c.quit, menu->m_nodes->GetNode(37)->m_bHide);
        EXPECT_EQ(c.abandonText, menu->m_nodes->GetNode(40)->m_scriptId);
        EXPECT_EQ(c.abandonHelp, menu->m_nodes->GetNode(40)->m_helpId);
        s_gameLayer->RemoveUI(menu.get());
    }
}

TEST_F(PauseMenuWorldTest, AbandonModeAsksAndThenEndsTheWholeQuickBlast) {
    play(1);
    pause(1);
    ReportCapture log;
    // Root rows of Quick Blast: Resume, Abandon, Abandon mode, Restart, Options.
    ASSERT_TRUE(driver.play(menuClick(row(2))));
    EXPECT_EQ(45, pageIdx());
    EXPECT_TRUE(menu->m_quitMode);
    ASSERT_TRUE(driver.play(menuClick(kYes)));
    EXPECT_FALSE(paused());
    EXPECT_EQ(2, game.activations);
    EXPECT_NE(std::string::npos, log.text().find(kRunEnded));
    EXPECT_EQ(std::string::npos, log.text().find("AbandonPuzzle"));
}

TEST_F(PauseMenuWorldTest, TheQuestionComesBackAfterHelpStillAskingAboutTheMode) {
    play(1);
    pause(1);
    ASSERT_TRUE(driver.play(menuClick(row(2)) + menuClick(kMenuHelp)));
    EXPECT_EQ(&help, s_gameLayer->GetTopUI());
    s_gameLayer->RemoveUI(&help);
    EXPECT_EQ(45, pageIdx());
    // The question has no way back: the back button does nothing.
    ASSERT_TRUE(driver.play(menuClick(kMenuBack)));
    EXPECT_TRUE(paused());
    EXPECT_EQ(45, pageIdx());
    ReportCapture log;
    ASSERT_TRUE(driver.play(menuClick(kYes)));
    EXPECT_FALSE(paused());
    EXPECT_NE(std::string::npos, log.text().find(kRunEnded));
    EXPECT_EQ(std::string::npos, log.text().find("AbandonPuzzle"));
}

TEST_F(PauseMenuWorldTest, AbandonThenNoThenBackResumesBeforeLeaving) {
    play(3);
    pause(3);
    // Root rows of Fast and Fun: Resume, Abandon, Options.
    ASSERT_TRUE(driver.play(menuClick(row(1))));
    EXPECT_EQ(45, pageIdx());
    EXPECT_FALSE(menu->m_quitMode);
    ASSERT_TRUE(driver.play(menuClick(kNo)));
    EXPECT_EQ(35, pageIdx());
    EXPECT_TRUE(paused());
    ReportCapture log;
    ASSERT_TRUE(driver.play(menuClick(kMenuBack)));
    EXPECT_FALSE(paused());
    EXPECT_FALSE(menu->m_quitMode);
    const std::string& text = log.text();
    const size_t unpause = text.find("Resumed at: ");
    ASSERT_NE(std::string::npos, unpause);
    EXPECT_LT(unpause, text.find("ResumePuzzle with the menu up"));
}

TEST_F(PauseMenuWorldTest, ResumeLeavesFirstThenResumes) {
    play(4);
    pause(4);
    ReportCapture log;
    ASSERT_TRUE(driver.play(menuClick(row(0))));
    EXPECT_FALSE(paused());
    const std::string& text = log.text();
    const size_t unpause = text.find("QLHeadToHead::UnPause");
    ASSERT_NE(std::string::npos, unpause);
    EXPECT_LT(unpause, text.find("ResumePuzzle with the menu down"));
}

TEST_F(PauseMenuWorldTest, QuitAndRestartLeaveThenCallTheMode) {
    struct Case {
        int mode;
        int row;
        const char* before;  // what comes first, if anything
        const char* call;
    };
    const Case cases[] = {
        {0, 1, "Saving data\n", "QuitPuzzle with the menu down"},
        {2, 1, "Saving data\n", "QuitPuzzle with the menu down"},
        {0, 3, nullptr, "ResetPuzzle with the menu down"},
        {1, 3, "Resumed at: ", "ResetPuzzle with the menu down"},
        {0, 2, nullptr, "AbandonPuzzle with the menu down"},  // Abandon, then Yes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        play(c.mode);
        pause(c.mode);
        ReportCapture log;
        ASSERT_TRUE(driver.play(menuClick(row(c.row)) + (c.row == 2 ? menuClick(kYes) : std::string())));
        EXPECT_FALSE(paused());
        const size_t call = log.text().find(c.call);
        ASSERT_NE(std::string::npos, call) << log.text();
        if (c.before) {
            EXPECT_LT(log.text().find(c.before), call);
        }
        driver.world()->SetCurrentSubGame(-1);
    }
}

TEST_F(PauseMenuWorldTest, AChoiceKeepsTheMenuUpUntilWhatItOpensIsUp) {
    // The menu hears a chosen row at the tick after its release; the page entered meanwhile has
    // no rows of its own. Every frame from the click on must show the menu's rows or the screen
    // the choice leads to, and the one click must answer nothing on the page it opens (Give up
    // and Yes sit on the same spot).
    struct Case {
        const char* way;
        std::string before;  // clicks that lead to the page of the choice
        std::string at;      // the choice
        int page;            // the menu's page afterwards; -1: the menu has left
        const char* call;    // what the mode is asked to do, if anything
    };
    const Case cases[] = {
        {"Resume", "", row(0), -1, "ResumePuzzle"},
        {"Save and Quit", "", row(1), -1, "QuitPuzzle"},
        {"Give up: the question", "", row(2), 45, nullptr},
        {"Restart", "", row(3), -1, "ResetPuzzle"},
        {"Give up, Yes", menuClick(row(2)), kYes, -1, "AbandonPuzzle"},
        {"Give up, No", menuClick(row(2)), kNo, 35, nullptr},
    };
    driver.recordLayouts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        play(0);
        pause(0);
        ASSERT_TRUE(driver.play(c.before + "point " + c.at + "\nwait 2\n", 0));
        ReportCapture log;
        const size_t first = driver.layouts().size();
        ASSERT_TRUE(driver.play("click " + c.at + "\nwait 4\n"));
        for (size_t f = first; f < driver.layouts().size(); ++f) {
            const std::string& frame = driver.layouts()[f];
            if (frame.rfind("layer 0 game pause_menu\n", 0) == 0)
                EXPECT_NE(std::string::npos, frame.find("\nrow ")) << "frame " << f - first << " of the click:\n" << frame;
            else
                EXPECT_EQ(0u, frame.rfind("layer 0 game game\n", 0)) << frame;
        }
        EXPECT_EQ(c.page, paused() ? pageIdx() : -1);
        for (const char* call : {"ResumePuzzle", "QuitPuzzle", "ResetPuzzle", "AbandonPuzzle"})
            EXPECT_EQ(c.call && strcmp(call, c.call) == 0 ? 1 : 0, countOf(log.text(), call)) << call;
        if (paused()) s_gameLayer->RemoveUI(menu.get());
        driver.world()->SetCurrentSubGame(-1);
    }
}

TEST_F(PauseMenuTest, WithoutASubGameEveryWayOutOnlyLeaves) {
    // Root rows of a Tournament pause: Resume, Quit, Abandon, Restart, Options.
    const std::string ways[] = {menuClick(kMenuBack), menuClick(row(0)), menuClick(row(1)), menuClick(row(3)), menuClick(row(2)) + menuClick(kYes)};
    for (const std::string& way : ways) {
        SCOPED_TRACE(way);
        pause(0);
        ReportCapture log;
        ASSERT_TRUE(driver.play(way));
        EXPECT_FALSE(paused());
        EXPECT_EQ(0, countOf(log.text(), "Saving data\n"));
        EXPECT_EQ(0, countOf(log.text(), "Removing self"));
    }
}

TEST_F(PauseMenuTest, APauseEndedOnTheQuestionLeavesTheNextOneAWayBack) {
    pause(0);
    ASSERT_TRUE(driver.play(menuClick(row(2))));
    ASSERT_EQ(45, pageIdx());
    s_gameLayer->RemoveUI(menu.get());  // the mode ends the pause itself
    pause(1);
    EXPECT_EQ(35, pageIdx());
    ASSERT_TRUE(driver.play(menuClick(kMenuBack)));
    EXPECT_FALSE(paused());
}

TEST_F(PauseMenuTest, TheOptionsPageSavesOnceWhenLeftAndIsKeptAcrossHelp) {
    pause(0);
    ASSERT_TRUE(driver.play(menuClick(row(4))));
    ASSERT_EQ(41, pageIdx());
    EXPECT_EQ(3, menu->m_nodes->GetNode(43)->m_currentState);
    EXPECT_EQ(2, menu->m_nodes->GetNode(44)->m_currentState);
    ReportCapture log;
    ASSERT_TRUE(driver.play(menuClick(kEffectsUp) + menuClick(kMenuHelp)));
    EXPECT_EQ(4, QLProfileManager::GetProfile(0)->GetSoundVolume());
    s_gameLayer->RemoveUI(&help);
    EXPECT_EQ(41, pageIdx());
    EXPECT_EQ(0, countOf(log.text(), "Saving data\n"));
    ASSERT_TRUE(driver.play(menuClick(kMenuBack) + "wait 5\n"));
    EXPECT_EQ(35, pageIdx());
    EXPECT_EQ(1, countOf(log.text(), "Saving as we were on options menu\n"));
    EXPECT_EQ(1, countOf(log.text(), "Saving data\n"));
}

TEST_F(PauseMenuTest, TheMenuListensOnlyWhileOnTop) {
    QLMenuWidget* w = nullptr;
    auto connections = [&w] {
        int n = 0;
        for (auto* c = w->SignalSelect.m_connections.m_head; c; c = c->m_signalNext) ++n;
        for (auto* c = w->SignalBack.m_connections.m_head; c; c = c->m_signalNext) ++n;
        for (auto* c = w->SignalHelp.m_connections.m_head; c; c = c->m_signalNext) ++n;
        for (auto* c = w->SignalStateChange.m_connections.m_head; c; c = c->m_signalNext) ++n;
        return n;
    };
    pause(0);
    w = menu->m_menuWidget;
    EXPECT_EQ(4, connections());
    ASSERT_TRUE(driver.play(menuClick(kMenuHelp)));
    EXPECT_EQ(0, connections());
    s_gameLayer->RemoveUI(&help);
    EXPECT_EQ(4, connections());
    s_gameLayer->RemoveUI(menu.get());
    EXPECT_EQ(0, connections());
}

TEST_F(PauseMenuWorldTest, Golden) {
    play(1);
    pause(1);
    ASSERT_TRUE(driver.play("point " + row(2) + "\nwait 2\n"));
    EXPECT_TRUE(driver.matchesGolden("game/pause_menu"));
    ASSERT_TRUE(driver.play(menuClick(row(2)) + "point " + std::string(kNo) + "\nwait 2\n"));
    EXPECT_TRUE(driver.matchesGolden("game/pause_menu_confirm"));
}
