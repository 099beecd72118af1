// The front end: the screens it registers and their order, the first activation (the profile
// screen in the region's English, saved) against the later ones (the main menu), the mode
// switch from inside the main menu's signal with the chosen profile made the world's before the
// mode starts, and the toolkit's host widget.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "menu_screens.h"
#include "qlbackgroundui.h"
#include "qlbackgroundwidget.h"
#include "qlfrontend.h"
#include "qllanguage.h"
#include "qlmainmenuui.h"
#include "qlprofileui.h"
#include "qlprofile.h"
#include "report_capture.h"
#include "screen_driver.h"
#include "tui.h"
#include "ui_fixture.h"

using namespace Tarko_lib;

namespace {

// A game mode that notes, as it is activated, the world's profile and the layers left.
class ModeProbe : public QLSubGame, public lHasSlots<> {
public:
    void Init() override {}
    void Deinit() override {}
    void Activate() override {
        ++m_activations;
        m_profileAtActivate = GetWorld()->m_profileIndex;
        m_layersAtActivate = GetWorld()->GetUIManager()->GetNumLayers();
    }
    void Deactivate() override {}
    void Tick(float) override {}
    lUIWidget* GetScreen() override { return nullptr; }
    int m_activations = 0;
    int m_profileAtActivate = -1;
    int m_layersAtActivate = -1;
};

// The world with the front end and five probes for the modes.
class FrontEndRig {
public:
    ~FrontEndRig() { QLLanguageUI::SetNOA(false); }

    // The world with the front end (initialised) as sub-game 0 and five probes as the modes.
    void Start(bool noa = false, int language = QL_LANGUAGE_UK_ENGLISH) {
        QLLanguageUI::SetNOA(noa);
        driver.disc.addTexts();
        uifixture::addUi(driver.disc, {"fe_keyboard_key_01", "fe_keyboard_key_02", "fe_keyboard_key_03", "wii_keyboard"});
        driver.start(language);
        frontEnd = new QLFrontEnd;
        driver.addSubGame(frontEnd);
        frontEnd->Init();
        for (int i = 0; i < 5; ++i) {
            modes[i] = new ModeProbe;
            driver.addSubGame(modes[i]);
        }
    }
    std::vector<std::string> Layers() {
        std::vector<std::string> out;
        for (int i = 0; i < driver.ui()->GetNumLayers(); ++i) {
            lUILayer* layer = driver.ui()->GetLayer(i);
            out.push_back(std::string(layer->GetId()) + ":" + (layer->GetTopUI() ? layer->GetTopUI()->GetId() : "-"));
        }
        return out;
    }
    QLMainMenuUI* MainMenu() { return static_cast<QLMainMenuUI*>(driver.ui()->FindUI("main_menu")); }
    // Makes the third profile a used one and answers where its slot button stands, once
    // selected (wide), as "X Y" for a script.
    std::string UsedThirdSlot() {
        QLProfileManager::GetProfile(2)->Clear();
        QLProfileManager::GetProfile(2)->m_data->bUsed = true;
        QLProfileMenu* profiles = static_cast<QLProfileUI*>(driver.ui()->FindUI("profile_menu"))->GetMenu();
        profiles->ReloadProfiles();
        TUIButton* slot = profiles->m_profileButton3;
        float w = 0, h = 0;
        lSharedPtr<lSprite> s = profiles->SetupButton(w, h, slot->m_fX, slot->m_fY, slot->m_text.CStr(), profiles->m_font,
                                                      0, QLProfileMenu::kSelectedWidth, 0);
        if (!s.Get()) return "";
        return std::to_string((int)((s->GetX() + s->GetWidth() / 2) * 640)) + " " +
               std::to_string((int)((s->GetY() + s->GetHeight() / 2) * 480));
    }

    ScreenDriver driver;
    QLFrontEnd* frontEnd = nullptr;  // the world's
    ModeProbe* modes[5] = {};
};

class FrontEndTest : public ::testing::Test, public FrontEndRig {};

TEST_F(FrontEndTest, InitRegistersTheSharedScreensInOrder) {
    Start();
    std::vector<std::string> ids;
    for (int i = 0; i < driver.ui()->m_uiList.Size(); ++i) ids.push_back(driver.ui()->m_uiList(i)->GetId());
    EXPECT_EQ((std::vector<std::string>{"menu_bg", "language_menu", "profile_menu", "help_menu", "main_menu", "pause_menu",
                                        "hint_main"}),
              ids);
    EXPECT_EQ(driver.ui()->FindUI("menu_bg"), frontEnd->m_menuBg);
    EXPECT_NE(nullptr, dynamic_cast<QLProfileUI*>(driver.ui()->FindUI("profile_menu")));
    EXPECT_EQ(nullptr, frontEnd->GetScreen());
    EXPECT_EQ(0, driver.ui()->GetNumLayers()) << "nothing shows before the first activation";
}

TEST(FrontEndRigTest, TheFirstActivationOpensOnProfilesInTheRegionsEnglishAndLaterOnesOnTheMainMenu) {
    struct Case {
        const char* name;
        bool noa;
        int language;  // the language before, also the saved one unless 255
        int saved;
        int expected;
        bool reset;  // a real change of language
    };
    const Case cases[] = {
        {"no saved language, Europe", false, QL_LANGUAGE_GERMAN, 255, QL_LANGUAGE_UK_ENGLISH, true},
        {"Canadian saved, North America", true, QL_LANGUAGE_CANADIAN_ENGLISH, QL_LANGUAGE_CANADIAN_ENGLISH,
         QL_LANGUAGE_US_ENGLISH, true},
        {"US English saved, North America", true, QL_LANGUAGE_US_ENGLISH, QL_LANGUAGE_US_ENGLISH, QL_LANGUAGE_US_ENGLISH,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrontEndRig t;
        t.Start(c.noa, c.language);
        QLProfileManager::GetGlobalData()->language = (u8)c.saved;
        QLProfileManager::GetProfile(1)->m_data->puzzlesUsed[3] = 0x10;

        ReportCapture log;
        t.frontEnd->Activate();
        EXPECT_EQ((std::vector<std::string>{"bg:menu_bg", "main:profile_menu"}), t.Layers());
        EXPECT_EQ(0, t.frontEnd->m_menuBg->GetBackground()->GetMode());
        EXPECT_EQ(c.expected, QLProfileManager::GetLanguage());
        EXPECT_EQ(c.expected, QLProfileManager::GetGlobalData()->language) << "kept in the save";
        EXPECT_NE(std::string::npos, log.text().find("Forcing english\n"));
        EXPECT_EQ(c.reset, log.text().find("resetting locale specific data") != std::string::npos);
        EXPECT_EQ(c.reset, log.text().find("Saving data") != std::string::npos);
        EXPECT_EQ(c.reset ? 0 : 0x10, QLProfileManager::GetProfile(1)->m_data->puzzlesUsed[3]);

        t.frontEnd->Deactivate();
        EXPECT_EQ(0, t.driver.ui()->GetNumLayers());

        // Later activations: the main menu, the language left alone.
        QLProfileManager::SetLanguage(QL_LANGUAGE_FRENCH, false, false);
        log.clear();
        t.frontEnd->m_menuBg->GetBackground()->SetMode(3);
        t.frontEnd->Activate();
        EXPECT_EQ((std::vector<std::string>{"bg:menu_bg", "main:main_menu"}), t.Layers());
        EXPECT_EQ(0, t.frontEnd->m_menuBg->GetBackground()->GetMode());
        EXPECT_EQ(QL_LANGUAGE_FRENCH, QLProfileManager::GetLanguage());
        EXPECT_EQ(std::string::npos, log.text().find("Forcing english"));
        t.frontEnd->Deactivate();
    }
}

// Each start signal of the main menu, raised while the menu is on show, switches to its mode:
// the front end's two layers are gone and the chosen profile is the world's before the mode's
// Activate runs. The screens stay alive and registered (the sanitizer builds watch the pops made
// inside the emission).
TEST_F(FrontEndTest, AStartSignalSwitchesToItsModeWithTheChosenProfile) {
    Start();
    driver.world()->SetCurrentSubGame(0);
    driver.layer("main")->PushUI(MainMenu());
    driver.run(2);
    lSignal0<>* signals[5] = {&MainMenu()->StartTournamentSignal, &MainMenu()->StartQuickBlastSignal,
                              &MainMenu()->StartSimplyPuzzleSignal, &MainMenu()->StartFastAndFunSignal,
                              &MainMenu()->StartHeadToHeadSignal};
    for (int mode = 1; mode <= 5; ++mode) {
        SCOPED_TRACE(mode);
        QLProfileManager::SetActiveProfile(mode % 4);
        driver.world()->SetActiveProfile(0);
        (*signals[mode - 1])();
        EXPECT_EQ(mode, driver.world()->GetCurrentSubGameIndex());
        EXPECT_EQ(1, modes[mode - 1]->m_activations);
        EXPECT_EQ(mode % 4, modes[mode - 1]->m_profileAtActivate);
        EXPECT_EQ(0, modes[mode - 1]->m_layersAtActivate) << "the front end's layers went first";
        EXPECT_EQ(7, driver.ui()->m_uiList.Size()) << "every screen stays registered";
        driver.run(1);
        // Back to the front end: the main menu, and the backdrop ticked by the front end.
        driver.world()->SetCurrentSubGame(0);
        EXPECT_EQ((std::vector<std::string>{"bg:menu_bg", "main:main_menu"}), Layers());
        driver.run(1);
    }
}

// The way a player goes: the profile screen, a second press on the wide slot chooses its
// profile, the main menu comes over it, and a press on a mode's row switches to the mode from
// inside the menu widget's own input handling, which pops both layers; the screens and widgets
// that raised the signal live on (the sanitizer builds check it). Back from the mode, the main
// menu shows again and starts another mode the same way.
TEST_F(FrontEndTest, PressesFromTheProfileScreenToAModeAndBackAgain) {
    Start();
    driver.world()->SetCurrentSubGame(0);
    const std::string at = UsedThirdSlot();
    ASSERT_FALSE(at.empty());
    const auto click = menuClick;
    ASSERT_TRUE(driver.play(click(at) + click(at) + "wait 2\n"));
    ASSERT_EQ((std::vector<std::string>{"bg:menu_bg", "main:main_menu"}), Layers());
    EXPECT_EQ(2, QLProfileManager::GetActiveProfileIndex());

    // The main page's rows: list mode, 50 pixels apart from y 90, the modes in order.
    const auto row = [](int mode) { return "160 " + std::to_string(110 + 50 * (mode - 1)); };
    ASSERT_TRUE(driver.play(click(row(2))));
    EXPECT_EQ(2, driver.world()->GetCurrentSubGameIndex());
    EXPECT_EQ(1, modes[1]->m_activations);
    EXPECT_EQ(2, modes[1]->m_profileAtActivate);
    EXPECT_EQ(0, modes[1]->m_layersAtActivate);
    EXPECT_EQ(0, driver.ui()->GetNumLayers());

    driver.world()->SetCurrentSubGame(0);
    ASSERT_EQ((std::vector<std::string>{"bg:menu_bg", "main:main_menu"}), Layers());
    ASSERT_TRUE(driver.play(click(row(5))));
    EXPECT_EQ(5, driver.world()->GetCurrentSubGameIndex());
    EXPECT_EQ(1, modes[4]->m_activations);
    EXPECT_EQ(7, driver.ui()->m_uiList.Size());
}

// Round trips between the profile screen and the main menu go back to the screen below instead
// of stacking new copies: the layer never holds more than the two, and starting a mode after
// five of them pops only those two.
TEST_F(FrontEndTest, RoundTripsToTheProfileScreenKeepTwoScreensOnTheLayer) {
    Start();
    driver.world()->SetCurrentSubGame(0);
    const std::string at = UsedThirdSlot();
    ASSERT_FALSE(at.empty());
    const auto click = menuClick;
    lUILayer* main = driver.layer("main");
    for (int trip = 0; trip < 5; ++trip) {
        SCOPED_TRACE(trip);
        ASSERT_TRUE(driver.play(click(at) + click(at) + "wait 2\n"));
        ASSERT_EQ((std::vector<std::string>{"bg:menu_bg", "main:main_menu"}), Layers());
        EXPECT_EQ(2, main->GetNumUIs());
        ASSERT_TRUE(driver.play(click(kMenuBack) + "wait 2\n"));
        ASSERT_EQ((std::vector<std::string>{"bg:menu_bg", "main:profile_menu"}), Layers());
        EXPECT_EQ(1, main->GetNumUIs());
    }
    ASSERT_TRUE(driver.play(click(at) + click(at) + "wait 2\n"));
    ASSERT_EQ(2, main->GetNumUIs());
    ReportCapture log;
    ASSERT_TRUE(driver.play(click("160 160")));  // Quick Blast's row
    EXPECT_EQ(2, driver.world()->GetCurrentSubGameIndex());
    EXPECT_EQ(1, countOf(log.text(), "PopUI: Deactivating profile_menu\n"));
}

// A toolkit menu that counts what its host asks of it.
class CountingTUI : public TUI {
public:
    void Tick(float) override { ++ticks; }
    void Render() override { ++renders; }
    void ButtonPressed(TUIScreen*, TUIButton*) override {}
    void ButtonSelected(TUIScreen*, TUIButton*) override {}
    void RadioButtonPressed(TUIScreen*, TUIRadioButton*) override {}
    void SpinnerPressed(TUIScreen*, TUISpinner*) override {}
    void RadioButtonSelected(TUIScreen*, TUIRadioButton*) override {}
    void SpinnerSelected(TUIScreen*, TUISpinner*) override {}
    int ticks = 0, renders = 0;
};

TEST(TUIWidgetTest, ItsClassRecordMakesAnEmptyHostThatForwardsOnceGivenAMenu) {
    lClass* record = TUIWidget::StaticClass();
    EXPECT_STREQ("TUIWidget", record->m_className);
    void* memory = lObject::Allocate(record, nullptr, nullptr);
    TUIWidget* widget = static_cast<TUIWidget*>(record->m_classConstructor(memory));
    EXPECT_EQ(nullptr, widget->m_tui);
    widget->Tick(0.1f);
    widget->Render();

    CountingTUI menu;
    widget->m_tui = &menu;
    widget->Tick(0.1f);
    widget->Tick(0.1f);
    widget->Render();
    EXPECT_EQ(2, menu.ticks);
    EXPECT_EQ(1, menu.renders);
    delete widget;
}

} // namespace
