// The language screen: which language each item stands for in either build, the preview while
// an item is highlighted, the choice, and the screen passing straight on when it is shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/ltext.h"
#include "menu_screens.h"
#include "qllanguage.h"
#include "qlprofile.h"
#include "qlprofileui.h"
#include "qlsavedata.h"
#include "report_capture.h"
#include "screen_driver.h"
#include "ui_fixture.h"

using namespace Tarko_lib;

namespace {

// Leaves the build flag as it found it.
class NorthAmerica {
public:
    // The old flag is read in the initialiser, before the body overwrites it. The flag is static
    // and so outlives a test; without the restore in the destructor, the build chosen by one test
    // would carry over into the next.
    explicit NorthAmerica(bool bNOA) : m_was(QLLanguageUI::GetNOA()) { QLLanguageUI::SetNOA(bNOA); }
    ~NorthAmerica() { QLLanguageUI::SetNOA(m_was); }

private:
    bool m_was;
};

// Members are destroyed in reverse order, so their order here matters: the driver goes first,
// while the screens registered with it still exist, and the build flag is put back last.
class LanguageUITest : public ::testing::Test {
protected:
    // The build flag is set before the driver starts, and the starting language is matched to it.
    // The language screen is not registered here; each test pushes it by name, since showing it
    // already has effects.
    void start(bool bNOA) {
        build = std::make_unique<NorthAmerica>(bNOA);
        driver.disc.addTexts();
        uifixture::addUi(driver.disc);
        driver.start(bNOA ? QL_LANGUAGE_US_ENGLISH : QL_LANGUAGE_UK_ENGLISH);
        driver.add("profile_menu", &profiles);
        driver.add("main_menu", &mainMenu);
    }

    // The language in the global save data, read apart from QLProfileManager::GetLanguage(),
    // because a preview changes the latter and leaves this one alone.
    static int saved() { return QLProfileManager::GetGlobalData()->language; }

    std::unique_ptr<NorthAmerica> build;
    QLLanguageUI language;
    StandInScreen profiles, mainMenu;
    ScreenDriver driver;
};

} // namespace

TEST(LanguageItems, EachItemStandsForItsLanguageInItsBuild) {
    struct Case {
        bool bNOA;
        int item;
        int language;
    };
    // An item outside the build's own set falls back to that build's English: item 8 is Dutch in
    // Europe but US English in North America, and 9 is UK English in Europe. Spanish is item 6 in
    // one build and 11 in the other.
    const Case cases[] = {
        {false, 3, QL_LANGUAGE_UK_ENGLISH}, {false, 4, QL_LANGUAGE_FRENCH},   {false, 5, QL_LANGUAGE_GERMAN},
        {false, 6, QL_LANGUAGE_SPANISH},    {false, 7, QL_LANGUAGE_ITALIAN},  {false, 8, QL_LANGUAGE_DUTCH},
        {false, 9, QL_LANGUAGE_UK_ENGLISH}, {false, 10, QL_LANGUAGE_UK_ENGLISH}, {false, -1, QL_LANGUAGE_UK_ENGLISH},
        {false, 74, QL_LANGUAGE_UK_ENGLISH},
        {true, 9, QL_LANGUAGE_US_ENGLISH},  {true, 10, QL_LANGUAGE_CANADIAN_ENGLISH}, {true, 11, QL_LANGUAGE_SPANISH},
        {true, 3, QL_LANGUAGE_US_ENGLISH},  {true, 4, QL_LANGUAGE_US_ENGLISH},  {true, 8, QL_LANGUAGE_US_ENGLISH},
    };
    for (const Case& c : cases) {
        // Scoped to one pass of the loop, so the flag is restored before the next case sets its
        // own.
        NorthAmerica build(c.bNOA);
        EXPECT_EQ(c.language, QLLanguageUI::GetItemLanguage(c.item)) << (c.bNOA ? "NOA " : "") << c.item;
    }
}

TEST_F(LanguageUITest, ShownInEuropeItTakesUkEnglishAndOpensTheProfileScreen) {
    start(false);
    ReportCapture log;
    driver.push("main", "language_menu", &language);
    // No frame is run and no item picked: the push alone makes the choice and puts the profile
    // screen on top.
    EXPECT_EQ(&profiles, driver.layer("main")->GetTopUI());
    EXPECT_EQ(1, profiles.activations);
    EXPECT_EQ(QL_LANGUAGE_UK_ENGLISH, QLProfileManager::GetLanguage());
    EXPECT_EQ(QL_LANGUAGE_UK_ENGLISH, saved());
    // The number logged is the item, not the language value; item 3 stands for UK English in this
    // build.
    EXPECT_NE(std::string::npos, log.text().find("Language 3 selected\n"));
    EXPECT_NE(std::string::npos, log.text().find("Saving data\n"));
    EXPECT_NE(std::string::npos, log.text().find("Loading puzzle bank: wii/puz_uken.lql"));
}

TEST_F(LanguageUITest, ShownInNorthAmericaItTakesUsEnglish) {
    start(true);
    driver.push("main", "language_menu", &language);
    EXPECT_EQ(&profiles, driver.layer("main")->GetTopUI());
    EXPECT_EQ(QL_LANGUAGE_US_ENGLISH, QLProfileManager::GetLanguage());
    EXPECT_EQ(QL_LANGUAGE_US_ENGLISH, saved());
    // The text library keeps a language of its own, with separate constants, so it is checked as
    // well.
    EXPECT_EQ(L_LANGUAGE_US_ENGLISH, lText::GetLanguage());
}

TEST_F(LanguageUITest, AHighlightedItemOnlyPreviewsItsTexts) {
    start(false);
    driver.push("main", "language_menu", &language);
    // Both baselines are taken after the push, which has itself set a language and loaded a bank.
    // The log also starts after it, so the zero counts below concern the highlight alone.
    const int update = QLProfileManager::GetLanguageUpdateID();
    const PuzzleBank* bank = QLProfile::GetPuzzlebank();
    ReportCapture log;
    language.OnHighlight(5);
    EXPECT_EQ(QL_LANGUAGE_GERMAN, QLProfileManager::GetLanguage());
    EXPECT_EQ(L_LANGUAGE_GERMAN, lText::GetLanguage());
    EXPECT_EQ(update + 1, QLProfileManager::GetLanguageUpdateID());
    EXPECT_EQ(QL_LANGUAGE_UK_ENGLISH, saved());
    EXPECT_EQ(bank, QLProfile::GetPuzzlebank());
    EXPECT_NE(std::string::npos, log.text().find("Language 5 highlighted\n"));
    EXPECT_EQ(0, countOf(log.text(), "Saving data\n"));
    EXPECT_EQ(0, countOf(log.text(), "Loading puzzle bank"));
}

TEST_F(LanguageUITest, ASelectedItemBecomesTheSavedLanguage) {
    start(false);
    driver.push("main", "language_menu", &language);
    ReportCapture log;
    language.OnSelect(7);
    EXPECT_EQ(&profiles, driver.layer("main")->GetTopUI());
    // One activation came from the push passing straight on, the second from this selection.
    EXPECT_EQ(2, profiles.activations);
    EXPECT_EQ(QL_LANGUAGE_ITALIAN, QLProfileManager::GetLanguage());
    EXPECT_EQ(QL_LANGUAGE_ITALIAN, saved());
    EXPECT_EQ(L_LANGUAGE_ITALIAN, lText::GetLanguage());
    EXPECT_NE(std::string::npos, log.text().find("Saving data\n"));
    EXPECT_NE(std::string::npos, log.text().find("Loading puzzle bank: wii/puz_it.lql"));
}

TEST_F(LanguageUITest, UncoveredItStaysSoItsLayerCanBeEmptied) {
    start(false);
    driver.push("main", "language_menu", &language);
    ASSERT_EQ(&profiles, driver.layer("main")->GetTopUI());
    // Taking the profile screen off uncovers the language screen. If that made it pass on again,
    // the profile screen would return at once and the layer could not be emptied from the top.
    driver.layer("main")->RemoveUI(&profiles);
    EXPECT_EQ(&language, driver.layer("main")->GetTopUI());
    EXPECT_EQ(1, profiles.activations);
    // Pushed afresh it passes on again; and the layer empties with both on it.
    driver.layer("main")->RemoveUI(&language);
    driver.layer("main")->PushUI(&language);
    EXPECT_EQ(&profiles, driver.layer("main")->GetTopUI());
    EXPECT_EQ(2, profiles.activations);
    driver.ui()->PopLayer();
    EXPECT_EQ(0, driver.ui()->GetNumLayers());
}

TEST(LanguageUIWithProfiles, AChoiceMadeWhileAProfileIsChosenGoesStraightToTheMainMenu) {
    NorthAmerica build(false);
    QLLanguageUI language;  // the screens outlive the driver
    QLProfileUI profiles;
    StandInScreen mainMenu, help;
    ScreenDriver driver;
    driver.disc.addTexts();
    uifixture::addUi(driver.disc, {"fe_keyboard_key_01", "fe_keyboard_key_02", "fe_keyboard_key_03", "wii_keyboard"});
    driver.start(QL_LANGUAGE_UK_ENGLISH);
    driver.add("help_menu", &help);
    driver.add("main_menu", &mainMenu);
    driver.add("profile_menu", &profiles);
    driver.add("language_menu", &language);
    driver.layer("main");
    profiles.SetState(QLProfileMenu::kStateChosen);
    // The layer is set by hand because pushing the screen would select UK English and pass on
    // before item 4 could be chosen.
    language.m_layer = driver.layer("main");

    ReportCapture log;
    language.OnSelect(4);
    EXPECT_EQ(&mainMenu, driver.layer("main")->GetTopUI());
    EXPECT_NE(std::string::npos, log.text().find("Profile will skip to main menu anyway\n"));
    EXPECT_EQ(QL_LANGUAGE_FRENCH, QLProfileManager::GetLanguage());
}
