// The profile screen: choose one of the four player profiles, create one in an empty slot by
// typing a name of up to 8 letters on the on-screen keyboard, rename one, or erase one.
//
// The front end registers it as "profile_menu" and shows it first; once a profile is chosen
// the screen pushes "main_menu" over itself. Head to Head uses an instance of its own, switched
// into head-to-head mode, on which two players in turn pick a profile or the guest.
//
// The selected slot is the wide one (button width 256, the others 187): a press on a narrow
// slot selects it, a press on the wide one chooses it (or opens the name entry of an empty
// slot). Names are copied with bounds: at most 15 bytes into a profile record's name and 31
// into the screen's own 32-byte buffers, each terminated, whatever the save or the text table
// holds.
#pragma once
#include "framework/lsigslot.h"
#include "qlkeyboard.h"
#include "tui.h"
#include "ui/lui.h"
#include "ui/luiwidget.h"

namespace Tarko_lib {

class QLProfileMenu : public TUI {
public:
    static constexpr int kNumSlots = 4;
    static constexpr int kNameSize = 32;
    static constexpr int kSelectedWidth = 256;
    static constexpr int kNarrowWidth = 187;
    static constexpr int kGuestPick = 4;  // m_headToHeadPlayerIndex of the guest
    // m_state.
    static constexpr int kStateChoosing = 0;
    static constexpr int kStateChosen = 2;
    static constexpr int kStateBack = 3;
    // Text ids.
    static constexpr int kEmptySlotText = 81;  // + slot
    static constexpr int kGuestText = 474;

    QLProfileMenu();
    // Removes the pages it made, then the keyboard goes, then the toolkit part.
    ~QLProfileMenu() override;

    void Tick(float delta) override;
    void Render() override;
    void ButtonPressed(TUIScreen* screen, TUIButton* button) override;
    void ButtonSelected(TUIScreen* screen, TUIButton* button) override;
    void RadioButtonPressed(TUIScreen* screen, TUIRadioButton* radio) override;
    void SpinnerPressed(TUIScreen* screen, TUISpinner* spinner) override;
    void RadioButtonSelected(TUIScreen* screen, TUIRadioButton* radio) override;
    void SpinnerSelected(TUIScreen* screen, TUISpinner* spinner) override;

    // Builds the three pages from the profiles and the current language.
    void Build();
    // Each activation but the one after help: builds again after a language change, shows the
    // slot list and highlights the active profile's slot (without selecting it).
    void Rebuild();
    // Reads the four slots again; pages and widths stay.
    void ReloadProfiles();
    // Switches to head-to-head mode for player 1 or 2; bBack: coming back from player 2.
    void SetHeadToHeadMode(int playerNum, bool bBack);

    TUIScreen* m_mainScreen = nullptr;
    TUIButton* m_profileButton1 = nullptr;
    TUIButton* m_profileButton2 = nullptr;
    TUIButton* m_profileButton3 = nullptr;
    TUIButton* m_profileButton4 = nullptr;
    TUIButton* m_editButton = nullptr;
    TUIButton* m_eraseButton = nullptr;
    TUIScreen* m_eraseScreen = nullptr;
    TUIButton* m_yesButton = nullptr;
    TUIButton* m_noButton = nullptr;
    TUIScreen* m_editNameScreen = nullptr;
    TUIButton* m_saveButton = nullptr;
    TUIText* m_title = nullptr;
    TUIText* m_description = nullptr;
    TUIText* m_subTitle = nullptr;
    TUIButton* m_guestButton = nullptr;
    TUIButton* m_backButton = nullptr;
    QLKeyboard* m_keyboard = nullptr;  // owned
    bool m_bKeyboardDebounce = false;  // swallow the A press that opened the name entry
    char m_savedName[kNameSize] = {};  // the slot's name before the name entry
    int m_profileIndex = 0;            // the selected slot
    char m_profileName[kNumSlots][kNameSize] = {};
    bool m_profileValid[kNumSlots] = {};
    int m_profileHanded[kNumSlots] = {1, 1, 1, 1};  // 0 left, 1 right
    int m_currentHanded = 1;  // given to a profile created in an empty slot
    const char* m_currentProfileName = nullptr;  // the selected slot's m_profileName
    char m_headToHeadName[kNameSize] = {};
    char m_guestName[kNameSize] = {};
    int m_state = kStateChoosing;
    int m_languageBuilt = -1;  // the language update id the pages were built with
    bool m_bHeadToHeadMode = false;
    int m_headToHeadPlayerNum = -1;
    int m_headToHeadPlayerIndex = -1;  // slot of the last pick, kGuestPick, -1 none
    bool m_bADown = false;             // the A button was down at the last name-entry tick

private:
    void ReadSlots(bool logUsedOnly);
    void OpenNameEntry(int slot);
    void SetSlotWidths(TUIButton* selected);
    void SlotListPressed(TUIButton* button);
    void EraseSlot();
    void SaveName();
    // The slot button of slot 0-3, and the slot of a button (-1 for none).
    TUIButton*& SlotButton(int slot);
    int SlotOf(const TUIButton* button);
};

// The menu's host widget: ticks and draws it. The profile screen's root widget.
class QLProfileWidget : public lRTTI<QLProfileWidget, lUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    QLProfileWidget() = default;
    ~QLProfileWidget() override;
    void Tick(float dt) override;
    void Render() override;

    QLProfileMenu* m_tui = nullptr;  // not owned
};

class QLProfileUI : public lUI, public lHasSlots<> {
public:
    QLProfileUI() = default;
    // Deinit, then the screen part.
    ~QLProfileUI() override;

    // Makes the menu and its widget and listens to the menu's help button.
    void Init() override;
    // Drops that connection and frees the menu and the widget; harmless when repeated.
    void Deinit() override;
    // Rebuilds the menu, unless the screen comes back from help; asks the storage to confirm a
    // return to the console menu.
    void Activate(lUILayer* layer) override;
    void Deactivate(lUILayer*) override {}
    lUIWidget* GetScreen() override { return m_widget; }
    // Pushes "main_menu" once a profile is chosen (not in head-to-head mode).
    void Tick(float dt) override;

    void OnHelp();

    int GetState() const { return m_menu ? m_menu->m_state : QLProfileMenu::kStateChoosing; }
    void SetState(int state) {
        if (m_menu) m_menu->m_state = state;
    }
    void SetHeadToHeadMode(int playerNum, bool bBack) {
        if (m_menu) m_menu->SetHeadToHeadMode(playerNum, bBack);
    }
    const char* GetHeadToHeadName() const { return m_menu ? m_menu->m_headToHeadName : ""; }
    void ReloadProfiles() {
        if (m_menu) m_menu->ReloadProfiles();
    }
    void Rebuild() {
        if (m_menu) m_menu->Rebuild();
    }
    QLProfileMenu* GetMenu() const { return m_menu; }

    QLProfileWidget* m_widget = nullptr;  // owned
    QLProfileMenu* m_menu = nullptr;      // owned
    lUILayer* m_layer = nullptr;          // of the last activation
    bool m_bHelp = false;                 // the help screen was opened from here
};

} // namespace Tarko_lib
