// The profile screen: first and second press told by the wide slot, creating a profile on the
// keyboard, renaming with back, erasing, the volumes applied on choosing, the Head to Head picks,
// rebuilding after a language change, and names copied with bounds whatever the save and the
// text table hold.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "effect_recorder.h"
#include "qlprofileui.h"
#include "qlsavedata.h"
#include "qlsound.h"
#include "qtools/text_table.h"
#include "screen_driver.h"
#include "ui_fixture.h"

using namespace Tarko_lib;

namespace {

// Stands for the main menu and the help screen, which the profile screen pushes by name.
class MarkerScreen : public lUI {
public:
    void Init() override {}
    void Deinit() override {}
    void Activate(lUILayer*) override { ++m_activations; }
    void Deactivate(lUILayer*) override {}
    lUIWidget* GetScreen() override { return nullptr; }
    void Tick(float) override {}
    int m_activations = 0;
};

// A used profile record in slot, with its name and volumes.
void UseSlot(int slot, const char* name, int sound = 5, int music = 3) {
    QLProfile* p = QLProfileManager::GetProfile(slot);
    p->Clear();
    p->m_data->bUsed = true;
    snprintf(p->m_data->name, sizeof p->m_data->name, "%s", name);
    p->SetSoundVolume(sound);
    p->SetMusicVolume(music);
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class ProfileUITest : public ::testing::Test {
protected:
    // The texts of every language ("T<id>"), with some replaced.
    void AddTexts(const std::map<int, std::string>& replaced = {}) {
        std::vector<qtools::TextEntry> entries;
        for (int id = 0; id < FixtureDisc::kTextCount; ++id) {
            auto at = replaced.find(id);
            entries.push_back({std::to_string(id), at != replaced.end() ? at->second : FixtureDisc::text(id), 0});
        }
        for (int language = 0; language < 8; ++language) {
            const int textLanguage = qtools::kGameLanguages[language].textLanguageId;
            driver.disc.write(std::string("wii/") + FixtureDisc::kTextFiles[language],
                              qtools::writeTextTable(qtools::kTextLanguageNames[textLanguage], entries,
                                                     qtools::TextBody::Compressed));
        }
    }
    // The disc, the world, the slots set up by setup, and the screen on layer "main" with the
    // main menu and help registered.
    template <class Setup>
    void Start(Setup setup, const std::map<int, std::string>& replaced = {}) {
        AddTexts(replaced);
        uifixture::addUi(driver.disc, {"fe_keyboard_key_01", "fe_keyboard_key_02", "fe_keyboard_key_03", "wii_keyboard"});
        driver.start();
        setup();
        driver.add("main_menu", &mainMenu);
        driver.add("help_menu", &help);
        driver.push("main", "profile_menu", &screen);
        menu = screen.GetMenu();
        ASSERT_NE(nullptr, menu);
    }
    void Start() {
        Start([] {});
    }

    // The centre of a button on the screen, in pixels, placed as the toolkit places it.
    void ButtonCentre(TUIButton* b, int& x, int& y) {
        float w = 0, h = 0;
        lSharedPtr<lSprite> s = menu->SetupButton(w, h, b->m_fX, b->m_fY, b->m_text.CStr(), menu->m_font, 0,
                                                  b->m_fixWidth, b->m_bHelp ? 2 : b->m_bBack ? 1 : 0);
        ASSERT_NE(nullptr, s.Get());
        x = (int)((s->GetX() + s->GetWidth() * 0.5f) * 640.0f);
        y = (int)((s->GetY() + s->GetHeight() * 0.5f) * 480.0f);
    }
    std::string Click(TUIButton* b) {
        int x = 0, y = 0;
        ButtonCentre(b, x, y);
        return "point " + std::to_string(x) + " " + std::to_string(y) + "\nwait 2\nclick " + std::to_string(x) + " " +
               std::to_string(y) + "\nwait 1\n";
    }
    std::string Key(char letter) {
        const QLKeyboard& kb = *menu->m_keyboard;
        const int i = kb.GetKeyIndex(letter);
        EXPECT_GE(i, 0);
        const QLKeyboard::QLKey& k = kb.GetKey(i < 0 ? 0 : i);
        const int x = (int)(kb.m_keyboardX + k.x + k.w / 2), y = (int)(kb.m_keyboardY + k.y + k.h / 2);
        return "point " + std::to_string(x) + " " + std::to_string(y) + "\nwait 1\nclick " + std::to_string(x) + " " +
               std::to_string(y) + "\nwait 1\n";
    }
    TUIButton* Slot(int i) {
        TUIButton* b[] = {menu->m_profileButton1, menu->m_profileButton2, menu->m_profileButton3, menu->m_profileButton4};
        return b[i];
    }
    // A press as the toolkit reports it (on the release).
    void Press(TUIButton* b) { menu->ButtonPressed(menu->GetActiveScreen(), b); }
    std::vector<int> Widths() {
        return {Slot(0)->m_fixWidth, Slot(1)->m_fixWidth, Slot(2)->m_fixWidth, Slot(3)->m_fixWidth,
                menu->m_guestButton->m_fixWidth};
    }
    std::vector<bool> Enabled() {
        return {Slot(0)->m_bEnabled, Slot(1)->m_bEnabled, Slot(2)->m_bEnabled, Slot(3)->m_bEnabled,
                menu->m_guestButton->m_bEnabled};
    }
    static QLSaveProfileData& Record(int slot) { return *QLProfileManager::GetProfile(slot)->m_data; }

    // The screens outlive the driver, which takes them off the layers and the registry.
    QLProfileUI screen;
    MarkerScreen mainMenu, help;
    ScreenDriver driver;
    QLProfileMenu* menu = nullptr;
};

TEST_F(ProfileUITest, AProfileIsCreatedOnTheKeyboardAndChosenWithASecondPress) {
    Start([] { UseSlot(0, "ZOE"); });
    EXPECT_STREQ("T83", menu->m_profileName[2]) << "an empty slot shows its placeholder";
    EXPECT_EQ((std::vector<int>{256, 187, 187, 187, 187}), Widths());

    // The first press on the third slot widens it; the second opens the name entry (it is
    // empty); A and B are typed and saved.
    ASSERT_TRUE(driver.play(Click(Slot(2))));
    EXPECT_EQ((std::vector<int>{187, 187, 256, 187, 187}), Widths());
    EXPECT_EQ(2, menu->m_profileIndex);
    EXPECT_FALSE(menu->m_eraseButton->m_bVisible) << "nothing to erase in an empty slot";
    ASSERT_TRUE(driver.play(Click(Slot(2))));
    ASSERT_EQ(menu->m_editNameScreen, menu->GetActiveScreen());
    EXPECT_FALSE(menu->m_saveButton->m_bEnabled) << "an empty name cannot be saved";
    ASSERT_TRUE(driver.play(Key('A') + Key('B')));
    EXPECT_STREQ("AB", menu->m_profileName[2]) << "the slot shows the name as it is typed";
    EXPECT_TRUE(menu->m_saveButton->m_bEnabled);
    EXPECT_FALSE(Record(2).bUsed) << "nothing is stored before Done";
    EXPECT_TRUE(driver.matchesGolden("game/profile_name_entry"));

    ReportCapture log;
    ASSERT_TRUE(driver.play(Click(menu->m_saveButton)));
    EXPECT_EQ(menu->m_mainScreen, menu->GetActiveScreen());
    EXPECT_TRUE(Record(2).bUsed);
    EXPECT_STREQ("AB", Record(2).name);
    EXPECT_EQ(1, Record(2).handedness) << "slot 0's handedness";
    EXPECT_TRUE(menu->m_profileValid[2]);
    EXPECT_TRUE(menu->m_eraseButton->m_bVisible);
    EXPECT_EQ(1u, Count(log.text(), "Saving data\n"));
    EXPECT_EQ(QLProfileMenu::kStateChoosing, screen.GetState()) << "saving a name does not choose the profile";

    // A second press on the wide slot chooses it; the next tick shows the main menu.
    ASSERT_TRUE(driver.play(Click(Slot(2))));
    EXPECT_EQ(QLProfileMenu::kStateChosen, screen.GetState());
    EXPECT_EQ(2, QLProfileManager::GetActiveProfileIndex());
    EXPECT_EQ(1, mainMenu.m_activations);
    EXPECT_EQ(&mainMenu, driver.layer("main")->GetTopUI());
}

TEST_F(ProfileUITest, ChoosingAProfileAppliesItsVolumesAndSavesOnce) {
    Start([] {
        UseSlot(0, "ZOE");
        UseSlot(1, "MAX", 2, 4);
    });
    ReportCapture log;
    Press(Slot(1));
    EXPECT_EQ(std::string::npos, log.text().find("Saving data")) << "a first press only selects";
    EXPECT_TRUE(menu->m_eraseButton->m_bVisible);
    EXPECT_TRUE(menu->m_editButton->m_bVisible);
    Press(Slot(1));
    EXPECT_EQ(1u, Count(log.text(), "Saving data\n"));
    EXPECT_NE(std::string::npos, log.text().find("SetSFXVolume: 2\n"));
    EXPECT_NE(std::string::npos, log.text().find("SetMusicVolume: 4\n"));
    EXPECT_EQ(1, QLProfileManager::GetActiveProfileIndex());
    EXPECT_EQ(QLProfileMenu::kStateChosen, screen.GetState());
}

TEST_F(ProfileUITest, RenamingAndLeavingWithBackRestoresTheName) {
    Start([] { UseSlot(0, "ZOE"); });
    Press(menu->m_editButton);
    ASSERT_EQ(menu->m_editNameScreen, menu->GetActiveScreen());
    EXPECT_EQ(2, menu->m_keyboard->GetCursorPos()) << "on the last letter";
    driver.run(1);
    ASSERT_TRUE(driver.play(Key('\b') + Key('X')));
    EXPECT_STREQ("ZOX", menu->m_profileName[0]);

    TUIButton* back = nullptr;
    for (int i = 0; i < menu->m_editNameScreen->m_componentList.Size(); ++i) {
        TUIComponent* c = menu->m_editNameScreen->m_componentList(i);
        if (c->m_type == TUI_COMPONENT_TYPE_BUTTON && static_cast<TUIButton*>(c)->m_bBack) back = static_cast<TUIButton*>(c);
    }
    ASSERT_NE(nullptr, back);
    EffectRecorder sounds;
    Press(back);
    EXPECT_EQ((std::vector<int>{QL_SFX_FE_BACK, QL_SFX_FE_DONE}), sounds.ids());
    EXPECT_EQ(menu->m_mainScreen, menu->GetActiveScreen());
    EXPECT_STREQ("ZOE", menu->m_profileName[0]);
    EXPECT_STREQ("ZOE", menu->m_currentProfileName);
    EXPECT_STREQ("ZOE", Record(0).name);

    // A rename saved keeps the record's other data.
    Record(0).tournamentUnlockedLevels = 2;
    Press(menu->m_editButton);
    driver.run(1);
    ASSERT_TRUE(driver.play(Key('Y')));
    Press(menu->m_saveButton);
    EXPECT_STREQ("ZOEY", Record(0).name);
    EXPECT_EQ(2, Record(0).tournamentUnlockedLevels);
}

TEST_F(ProfileUITest, ErasingASlotShowsItsPlaceholderCutToTheRecordsNameSize) {
    const std::string longPlaceholder = "EMPTY SLOT NUMBER THREE OF FOUR, READY FOR A NEW PLAYER";
    Start(
        [] {
            UseSlot(0, "ZOE");
            UseSlot(2, "ANNA");
        },
        {{83, longPlaceholder}});
    Record(2).puzzlesUsed[0] = 0xFF;
    Press(Slot(2));
    ASSERT_TRUE(menu->m_eraseButton->m_bVisible);
    Press(menu->m_eraseButton);
    ASSERT_EQ(menu->m_eraseScreen, menu->GetActiveScreen());
    Press(menu->m_noButton);
    EXPECT_EQ(menu->m_mainScreen, menu->GetActiveScreen());
    EXPECT_TRUE(Record(2).bUsed) << "No keeps the profile";

    ReportCapture log;
    EffectRecorder sounds;
    Press(menu->m_eraseButton);
    Press(menu->m_yesButton);
    EXPECT_EQ((std::vector<int>{QL_SFX_FE_CONFIRM_SELECTION, QL_SFX_FE_ERASE}), sounds.ids()) << "Yes plays no press sound";
    EXPECT_FALSE(Record(2).bUsed);
    EXPECT_EQ(0, Record(2).puzzlesUsed[0]) << "the record is cleared";
    EXPECT_EQ(longPlaceholder.substr(0, 15), std::string(Record(2).name, strnlen(Record(2).name, sizeof Record(2).name)));
    EXPECT_EQ('\0', Record(2).name[15]);
    EXPECT_EQ(1, Record(2).handedness) << "nothing ran past the name";
    EXPECT_EQ(longPlaceholder.substr(0, 31), menu->m_profileName[2]);
    EXPECT_FALSE(menu->m_profileValid[2]);
    EXPECT_FALSE(menu->m_eraseButton->m_bVisible);
    EXPECT_EQ(1u, Count(log.text(), "Saving data\n"));
    EXPECT_EQ(menu->m_mainScreen, menu->GetActiveScreen());
}

TEST_F(ProfileUITest, UnterminatedSavedNamesAreReadWithinTheirRecord) {
    Start([] {
        UseSlot(1, "X");
        // A name that fills its 16 bytes, followed by bytes that are no part of it.
        memset(Record(1).name, 'K', sizeof Record(1).name);
        Record(1).handedness = 'H';
        memset(Record(1).puzzlesUsed, 'P', sizeof Record(1).puzzlesUsed);
    });
    EXPECT_EQ(std::string(16, 'K'), menu->m_profileName[1]);
    menu->ReloadProfiles();
    EXPECT_EQ(std::string(16, 'K'), menu->m_profileName[1]);

    // Its name entry holds the first eight letters; saved, the record gets a terminated name.
    Press(Slot(1));
    Press(menu->m_editButton);
    EXPECT_STREQ("KKKKKKKK", menu->m_keyboard->GetString());
    EXPECT_EQ(7, menu->m_keyboard->GetCursorPos());
    driver.run(1);
    Press(menu->m_saveButton);
    EXPECT_STREQ("KKKKKKKK", Record(1).name);
}

TEST_F(ProfileUITest, HeadToHeadPicksEnableTheFreeProfilesAndTheGuest) {
    Start([] {
        UseSlot(0, "ZOE");
        UseSlot(1, "MAX");
    });
    screen.Rebuild();
    screen.ReloadProfiles();
    screen.SetState(0);
    screen.SetHeadToHeadMode(1, false);
    EXPECT_EQ((std::vector<bool>{true, true, false, false, true}), Enabled());
    EXPECT_EQ((std::vector<int>{187, 187, 187, 187, 187}), Widths());
    EXPECT_TRUE(menu->m_guestButton->m_bVisible);
    EXPECT_TRUE(menu->m_backButton->m_bVisible);
    EXPECT_FALSE(menu->m_editButton->m_bVisible);
    EXPECT_FALSE(menu->m_eraseButton->m_bVisible);
    EXPECT_STREQ("T474", menu->m_guestName);
    EXPECT_EQ(0.47f, Slot(0)->m_fY);
    EXPECT_STREQ("T471", menu->m_subTitle->m_text.CStr()) << "the fixture's text has no placeholder";

    // Player 1 takes slot 0; the chosen state does not push the main menu in this mode.
    Press(Slot(0));
    EXPECT_EQ(QLProfileMenu::kStateChoosing, screen.GetState());
    Press(Slot(0));
    EXPECT_EQ(QLProfileMenu::kStateChosen, screen.GetState());
    EXPECT_STREQ("ZOE", screen.GetHeadToHeadName());
    EXPECT_EQ(0, menu->m_headToHeadPlayerIndex);
    driver.run(1);
    EXPECT_EQ(0, mainMenu.m_activations);

    // Player 2 finds it taken; an empty slot only logs; back returns to player 1.
    screen.SetState(0);
    screen.SetHeadToHeadMode(2, false);
    EXPECT_EQ((std::vector<bool>{false, true, false, false, true}), Enabled());
    Press(Slot(3));
    Press(Slot(3));
    EXPECT_EQ(QLProfileMenu::kStateChoosing, screen.GetState());
    EXPECT_EQ(menu->m_mainScreen, menu->GetActiveScreen()) << "no name entry in this mode";
    Press(menu->m_backButton);
    EXPECT_EQ(QLProfileMenu::kStateBack, screen.GetState());
    screen.SetState(0);
    screen.SetHeadToHeadMode(1, true);
    EXPECT_EQ((std::vector<bool>{true, true, false, false, true}), Enabled());

    // The guest: the first press names it and widens it, the second picks it.
    Press(menu->m_guestButton);
    EXPECT_EQ((std::vector<int>{187, 187, 187, 187, 256}), Widths());
    EXPECT_STREQ("T474", screen.GetHeadToHeadName());
    Press(menu->m_guestButton);
    EXPECT_EQ(QLProfileMenu::kGuestPick, menu->m_headToHeadPlayerIndex);
    EXPECT_FALSE(menu->m_guestButton->m_bEnabled);
    EXPECT_EQ(QLProfileMenu::kStateChosen, screen.GetState());
    screen.SetState(0);
    screen.SetHeadToHeadMode(2, false);
    EXPECT_FALSE(menu->m_guestButton->m_bEnabled) << "player 1 took the guest";
}

TEST_F(ProfileUITest, ActivationRebuildsAfterALanguageChangeAndNotAfterHelp) {
    Start([] {
        UseSlot(0, "ZOE");
        UseSlot(3, "MAX");
        QLProfileManager::SetActiveProfile(3);
    });
    // The activation highlighted the active profile's slot without selecting it.
    EXPECT_EQ(Slot(3), menu->m_mainScreen->m_activeComponent);
    EXPECT_EQ(256, Slot(0)->m_fixWidth);

    // Help covers the screen and leaves the page and the selection as they were.
    Press(Slot(1));
    Press(Slot(1));
    ASSERT_EQ(menu->m_editNameScreen, menu->GetActiveScreen());
    screen.OnHelp();
    EXPECT_EQ(&help, driver.layer("main")->GetTopUI());
    driver.layer("main")->RemoveUI(&help);
    EXPECT_EQ(menu->m_editNameScreen, menu->GetActiveScreen());
    EXPECT_EQ(256, Slot(1)->m_fixWidth);

    // Any other activation shows the slot list; the pages are rebuilt only after a change of
    // language.
    TUIScreen* before = menu->m_mainScreen;
    driver.layer("main")->PushUI(&help);
    driver.layer("main")->RemoveUI(&help);
    EXPECT_EQ(menu->m_mainScreen, menu->GetActiveScreen());
    EXPECT_EQ(before, menu->m_mainScreen);
    QLProfileManager::SetLanguage(QL_LANGUAGE_FRENCH, false, false);
    driver.layer("main")->PushUI(&help);
    driver.layer("main")->RemoveUI(&help);
    EXPECT_EQ(QLProfileManager::GetLanguageUpdateID(), menu->m_languageBuilt);
    EXPECT_EQ(3, menu->m_screenList.Size()) << "the old pages are gone";
    EXPECT_EQ(menu->m_mainScreen, menu->GetActiveScreen());
    EXPECT_EQ(Slot(3), menu->m_mainScreen->m_activeComponent);
}

TEST_F(ProfileUITest, ThePressThatOpensTheNameEntryIsNotTyped) {
    Start();
    menu->m_keyboard->MouseHit(0.0f, 0.0f, false, QLKeyboard::kPhaseIdle);  // a keyboard seen before
    Press(Slot(0));
    ASSERT_EQ(menu->m_editNameScreen, menu->GetActiveScreen());
    ASSERT_TRUE(menu->m_bKeyboardDebounce);
    // A held over a key while the entry opens: no release ever comes of it.
    const std::string hold = Key('Q').substr(0, Key('Q').find("\nwait")) + "\npress A\nwait 3\n";
    ASSERT_TRUE(driver.play(hold));
    EXPECT_TRUE(menu->m_bKeyboardDebounce);
    EXPECT_FALSE(menu->m_bADown) << "the held press never yields a released phase";
    ASSERT_TRUE(driver.play("wait 1\nrelease A\nwait 1\n"));
    EXPECT_FALSE(menu->m_bKeyboardDebounce);
    EXPECT_STREQ("        ", menu->m_keyboard->GetString()) << "nothing typed";
}

} // namespace
