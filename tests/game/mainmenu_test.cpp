// The main menu, played with the pointer and A on a fixture disc: the five modes' signals, the
// options page's volumes and its one save, the page kept across the help screen, and back to
// the profile screen.
#include <gtest/gtest.h>

#include <string>

#include "effect_recorder.h"
#include "framework/lmenu.h"
#include "menu_screens.h"
#include "qlmainmenuui.h"
#include "qlmenudata.h"
#include "qlmenuwidget.h"
#include "qlprofile.h"
#include "qlprofileui.h"
#include "screen_driver.h"
#include "ui_fixture.h"

using namespace Tarko_lib;

namespace {

// Where the pointer presses: the rows of the main page (list mode, six rows 50 apart from
// y 90, in the left half), the options page's right arrows (button-scroll mode, rows from y 165,
// the effects row 24 taller for its volume bars); the back and help buttons are the shared ones.
std::string mainRow(int row) { return "160 " + std::to_string(110 + 50 * row); }
const char* const kOptionsRow = "160 360";
const char* const kMusicUp = "439 259";
const char* const kMusicDown = "201 259";
// Without a profile the volume rows show no bars, so the music row stands 24 higher.
const char* const kMusicUpWithoutBars = "439 235";

// Counts the raisings of the five start signals; like the front end, it takes the menu off its
// layer when a mode starts.
class ModeListener : public lHasSlots<> {
public:
    void OnTournament() { Started(0); }
    void OnQuickBlast() { Started(1); }
    void OnSimplyPuzzle() { Started(2); }
    void OnFastAndFun() { Started(3); }
    void OnHeadToHead() { Started(4); }
    void Started(int mode) {
        ++counts[mode];
        if (layer) layer->RemoveUI(menu);
    }
    int counts[5] = {};
    lUILayer* layer = nullptr;
    lUI* menu = nullptr;
};

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver.disc.addTexts();
        uifixture::addUi(driver.disc);
        driver.start();
        QLProfileManager::SetActiveProfile(0);
        QLProfileManager::GetProfile(0)->SetSoundVolume(3);
        QLProfileManager::GetProfile(0)->SetMusicVolume(2);
        driver.add("help_menu", &help);
        driver.add("profile_menu", &profiles);
    }

    void show() {
        driver.push("main", "main_menu", &menu);
        driver.run(1);
    }
    lMenuNode* page() { return menu.m_menuWidget->GetMenu()->GetCurrentNode(); }
    int pageIdx() { return page() ? page()->m_menuIdx : -1; }

    // The screens outlive the driver, which takes them off its layers.
    QLMainMenuUI menu;
    StandInScreen help, profiles, game;
    ScreenDriver driver;
};

} // namespace

TEST_F(MainMenuTest, EachModeRowRaisesItsOwnSignalOnce) {
    ModeListener listener;
    menu.StartTournamentSignal.Connect(&listener, &ModeListener::OnTournament);
    menu.StartQuickBlastSignal.Connect(&listener, &ModeListener::OnQuickBlast);
    menu.StartSimplyPuzzleSignal.Connect(&listener, &ModeListener::OnSimplyPuzzle);
    menu.StartFastAndFunSignal.Connect(&listener, &ModeListener::OnFastAndFun);
    menu.StartHeadToHeadSignal.Connect(&listener, &ModeListener::OnHeadToHead);
    listener.layer = driver.layer("main");
    listener.menu = &menu;

    for (int mode = 0; mode < 5; ++mode) {
        SCOPED_TRACE(mode);
        show();
        EXPECT_EQ(20, pageIdx());
        ASSERT_TRUE(driver.play(menuClick(mainRow(mode))));
        for (int other = 0; other < 5; ++other) EXPECT_EQ(other <= mode ? 1 : 0, listener.counts[other]) << other;
        EXPECT_EQ(nullptr, driver.layer("main")->GetTopUI());
    }
}

TEST_F(MainMenuTest, TheOptionsPageSetsTheVolumesAtOnceAndSavesOnceWhenLeft) {
    show();
    ASSERT_TRUE(driver.play(menuClick(kOptionsRow)));
    ASSERT_EQ(26, pageIdx());
    // The volumes are the profile's, drawn as bars; the language item is not on the page.
    lMenuNode* effects = menu.m_nodes->GetNode(29);
    lMenuNode* music = menu.m_nodes->GetNode(30);
    EXPECT_EQ(3, effects->m_currentState);
    EXPECT_EQ(2, music->m_currentState);
    EXPECT_TRUE(effects->m_bVolumeBars && music->m_bVolumeBars);
    EXPECT_EQ(1, menu.m_menuWidget->IsItemDisabled(31));
    EXPECT_TRUE(menu.m_nodes->GetNode(31)->m_bHide);

    EffectRecorder log;
    ASSERT_TRUE(driver.play(menuClick(kMusicUp) + menuClick(kMusicUp)));
    EXPECT_EQ(4, music->m_currentState);
    EXPECT_EQ(4, QLProfileManager::GetProfile(0)->GetMusicVolume());
    EXPECT_EQ(3, QLProfileManager::GetProfile(0)->GetSoundVolume());
    EXPECT_NE(std::string::npos, log.text().find("SetMusicVolume: 3\n"));
    EXPECT_NE(std::string::npos, log.text().find("SetMusicVolume: 4\n"));
    // The effect sounds at each level the music row reports: 2 as the row takes the highlight,
    // then 3 and 4.
    EXPECT_EQ(3, countOf(log.text(), "QLSound::PlaySoundEffect no.8 "));
    EXPECT_EQ(0, countOf(log.text(), "Saving data\n")) << "nothing is saved while the page shows";

    ASSERT_TRUE(driver.play(menuClick(kMusicDown) + menuClick(kMenuBack) + "wait 10\n"));
    EXPECT_EQ(20, pageIdx());
    EXPECT_EQ(3, QLProfileManager::GetProfile(0)->GetMusicVolume());
    EXPECT_EQ(1, countOf(log.text(), "Saving as we were on options menu\n"));
    EXPECT_EQ(1, countOf(log.text(), "Saving data\n"));
}

TEST_F(MainMenuTest, HelpFromTheOptionsPageComesBackToIt) {
    show();
    ASSERT_TRUE(driver.play(menuClick(kOptionsRow)));
    ASSERT_EQ(26, pageIdx());
    ReportCapture log;
    ASSERT_TRUE(driver.play(menuClick(kMenuHelp)));
    EXPECT_EQ(&help, driver.layer("main")->GetTopUI());
    EXPECT_EQ(1, help.activations);

    driver.layer("main")->RemoveUI(&help);
    EXPECT_EQ(26, pageIdx());
    driver.run(3);
    EXPECT_EQ(26, pageIdx());
    EXPECT_EQ(0, countOf(log.text(), "Saving data\n")) << "the page was not left";
    EXPECT_EQ(1, menu.m_menuWidget->IsItemDisabled(31));

    // Leaving the page and activating the menu again shows the main page.
    ASSERT_TRUE(driver.play(menuClick(kMenuBack)));
    EXPECT_EQ(20, pageIdx());
    EXPECT_EQ(1, countOf(log.text(), "Saving data\n"));
    driver.layer("main")->PushUI(&help);
    driver.layer("main")->RemoveUI(&help);
    EXPECT_EQ(20, pageIdx());
}

TEST_F(MainMenuTest, BackAtTheTopSavesDropsTheGameAndShowsTheProfileScreen) {
    driver.add("game", &game);
    show();
    ReportCapture log;
    ASSERT_TRUE(driver.play(menuClick(kMenuBack)));
    EXPECT_EQ(&profiles, driver.layer("main")->GetTopUI());
    EXPECT_EQ(1, profiles.activations);
    EXPECT_EQ(nullptr, driver.ui()->FindUI("game"));
    const std::string& text = log.text();
    const size_t restart = text.find("Restarting profile UI\n");
    ASSERT_NE(std::string::npos, restart);
    EXPECT_LT(restart, text.find("Saving data\n"));
    EXPECT_LT(text.find("Saving data\n"), text.find("Removing ui 'game'"));
}

TEST_F(MainMenuTest, BackWithoutAProfileScreenStays) {
    driver.ui()->RemoveUI("profile_menu");
    show();
    ReportCapture log;
    ASSERT_TRUE(driver.play(menuClick(kMenuBack)));
    EXPECT_EQ(&menu, driver.layer("main")->GetTopUI());
    EXPECT_NE(std::string::npos, log.text().find("ERROR: Couldn't find profile UI\n"));
    EXPECT_EQ(0, countOf(log.text(), "Saving data\n"));
}

TEST_F(MainMenuTest, WithoutAnActiveProfileTheVolumesOnlyReachTheSound) {
    QLProfileManager::SetActiveProfile(-1);
    show();
    ASSERT_TRUE(driver.play(menuClick(kOptionsRow)));
    ASSERT_EQ(26, pageIdx());
    EXPECT_EQ(0, menu.m_nodes->GetNode(30)->m_currentState);
    EffectRecorder log;
    ASSERT_TRUE(driver.play(menuClick(kMusicUpWithoutBars)));
    EXPECT_NE(std::string::npos, log.text().find("SetMusicVolume: 1\n"));
    EXPECT_EQ(2, QLProfileManager::GetProfile(0)->GetMusicVolume());
}

TEST_F(MainMenuTest, Golden) {
    show();
    ASSERT_TRUE(driver.play("point " + mainRow(1) + "\nwait 2\n"));
    EXPECT_TRUE(driver.matchesGolden("game/main_menu"));
    ASSERT_TRUE(driver.play(menuClick(kOptionsRow) + "point " + kMusicUp + "\nwait 2\n"));
    EXPECT_TRUE(driver.matchesGolden("game/main_menu_options"));
}

TEST(MainMenuBack, AProfileScreenLeftChosenIsSetBackToChoosingSoItStays) {
    QLMainMenuUI menu;  // the screens outlive the driver
    QLProfileUI profiles;
    StandInScreen help;
    ScreenDriver driver;
    driver.disc.addTexts();
    uifixture::addUi(driver.disc, {"fe_keyboard_key_01", "fe_keyboard_key_02", "fe_keyboard_key_03", "wii_keyboard"});
    driver.start();
    QLProfileManager::SetActiveProfile(0);
    driver.add("help_menu", &help);
    driver.add("profile_menu", &profiles);
    driver.push("main", "main_menu", &menu);
    driver.run(1);
    profiles.SetState(QLProfileMenu::kStateChosen);  // as it is while the main menu shows

    ASSERT_TRUE(driver.play(menuClick(kMenuBack)));
    driver.run(2);
    EXPECT_EQ(&profiles, driver.layer("main")->GetTopUI()) << "not handed straight back to the main menu";
    EXPECT_EQ(QLProfileMenu::kStateChoosing, profiles.GetState());
}
