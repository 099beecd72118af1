// The profile screen (see qlprofileui.h).
#include "qlprofileui.h"

#include <stdint.h>
#include <string.h>

#include "framework/lspritemanager.h"
#include "framework/lstoragemanager.h"
#include "framework/ltext.h"
#include "qlprofile.h"
#include "qlresourcemanager.h"
#include "qlsavedata.h"
#include "qlsound.h"
#include "qlspritehelp.h"
#include "sdk/os.h"
#include "tarko/input/linput.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

L_REGISTER_CLASS_NAMED(QLProfileWidget, "QLProfileWidget");

namespace {

// Passed to the keyboard as its longest string, and also the upper limit for the cursor that
// OpenNameEntry sets. The name buffers have their own sizes, and CopyName cuts to those
// separately.
constexpr int kNameLetters = 8;
constexpr int kKeyGap = 6;
constexpr float kKeyboardX = 140.0f;
constexpr float kKeyboardY = 150.0f;
constexpr unsigned int kKeyLetterColour = 0xff000000u;

// Text ids.
constexpr int kTitleText = 76;
constexpr int kBackText = 20;
constexpr int kEditText = 86;
constexpr int kEraseText = 88;
constexpr int kEraseTitleText = 91;
constexpr int kEraseLine1Text = 92;
constexpr int kEraseLine2Text = 93;
constexpr int kYesText = 13;
constexpr int kNoText = 14;
constexpr int kNameTitleText = 95;
constexpr int kDoneText = 18;
constexpr int kHeadToHeadTitleText = 52;
constexpr int kHeadToHeadDescriptionText = 269;
constexpr int kPlayerText = 471;

// Heights of the four slots in the plain list and in head-to-head. The second set sits 0.30 lower
// (0.17 becomes 0.47) because the description at 0.16 and the player line at 0.27 would otherwise
// land on the first two slots.
const float kSlotY[QLProfileMenu::kNumSlots] = {0.17f, 0.27f, 0.37f, 0.47f};
const float kHeadToHeadSlotY[QLProfileMenu::kNumSlots] = {0.47f, 0.57f, 0.67f, 0.77f};

// A-button phases handed to the keyboard.
constexpr int kPhasePressed = 1;
constexpr int kPhaseHeld = 2;
constexpr int kPhaseReleased = 3;
// These numbers go unchanged to QLKeyboard::MouseHit, so they have to stay in step with what the
// keyboard expects.
constexpr int kPhaseUp = -1;
constexpr int kPhaseIgnored = 0;  // neither acts nor ends a press

// Copies at most size - 1 bytes of src, and never more than srcMax, and terminates: neither a
// long text nor an unterminated saved name can run past either buffer.
void CopyName(char* dst, size_t size, const char* src, size_t srcMax = SIZE_MAX) {
    // The length is bounded by both limits before anything is read: with size 12 and srcMax 4,
    // "ANNABEL" gives n = 4 and "ANNA" is stored. A null src gives an empty string. size must be
    // at least 1, since size - 1 would wrap at 0, and the buffers must not overlap because of the
    // memcpy.
    size_t n = src ? strnlen(src, srcMax < size - 1 ? srcMax : size - 1) : 0;
    memcpy(dst, src ? src : "", n);
    dst[n] = '\0';
}

// Spaces do not count, so a name of blanks is treated like an empty one. Tick uses this to decide
// whether Done is enabled.
bool HasLetter(const char* name) {
    for (const char* c = name; *c; ++c) {
        if (*c != ' ') return true;
    }
    return false;
}

// Looks the screen up by name and pushes it on the layer. A null layer, a null manager or an
// unknown name ends in a log line and leaves the layer as it was.
void Push(lUILayer* layer, lUIManager* manager, const char* name) {
    lUI* ui = manager ? manager->FindUI(name) : nullptr;
    if (!layer || !ui) {
        lLogFmt("QLProfileUI: no screen \"%s\" to push\n", name);
        return;
    }
    layer->PushUI(ui);
}

} // namespace

// ---- QLProfileMenu ------------------------------------------------------------------------------

QLProfileMenu::QLProfileMenu() {
    // The keyboard is made once and outlives a language change: Rebuild replaces the pages but not
    // this object, so Tick passes it the current language again.
    m_keyboard = new QLKeyboard(QLProfileManager::GetLanguage(), true);
    lSharedPtr<lFont> font = QLResourceManager::GetFont("keyboard", "wii_keyboard");
    // The colour is set on the font object behind the shared pointer, before the keyboard receives
    // it.
    if (font.Get()) font->SetColour(kKeyLetterColour);
    m_keyboard->SetPosition(kKeyboardX, kKeyboardY);
    m_keyboard->SetFont(font);
    m_keyboard->SetMaxStringLength(kNameLetters);
    lLogFmt("ProfileUI constructor\n");
    Build();
}

QLProfileMenu::~QLProfileMenu() {
    // The toolkit frees only its own handles: the pages are the menu's to remove.
    RemoveScreen(m_mainScreen);
    RemoveScreen(m_eraseScreen);
    RemoveScreen(m_editNameScreen);
    delete m_keyboard;
}

// Returns a reference to the member pointer, so Build can assign through it as well as read it.
// Any slot outside 0 to 2 falls to the fourth button, so callers must check the range first.
TUIButton*& QLProfileMenu::SlotButton(int slot) {
    switch (slot) {
        case 0: return m_profileButton1;
        case 1: return m_profileButton2;
        case 2: return m_profileButton3;
        default: return m_profileButton4;
    }
}

// Maps a button back to its slot. A null button, or one that is not a slot such as Edit or Guest,
// gives -1.
int QLProfileMenu::SlotOf(const TUIButton* button) {
    for (int slot = 0; slot < kNumSlots; ++slot) {
        if (button && SlotButton(slot) == button) return slot;
    }
    return -1;
}

// Fills the name, validity and handedness arrays from the save records. An empty slot takes its
// placeholder from consecutive text ids, so slot 2 shows text kEmptySlotText + 2. With reload set,
// an empty slot keeps the handedness it had instead of going back to 1.
void QLProfileMenu::ReadSlots(bool reload) {
    for (int slot = 0; slot < kNumSlots; ++slot) {
        QLProfile* profile = QLProfileManager::GetProfile(slot);
        // The profile's address as the console has it (its offset in the arenas), the same in
        // every run, so that a run's log can be compared with another's.
        if (!reload) lLogFmt(" %d : %x\n", slot, profile ? (unsigned int)OSCachedToPhysical(profile) : 0u);
        if (!profile || !profile->m_data) lLogFmt("NULL PROFILE!!\n");
        if (profile && profile->m_data && profile->m_data->bUsed) {
            // The saved name may fill its field with no terminator, so the read is bounded by the
            // field's size as well as by the destination's.
            CopyName(m_profileName[slot], kNameSize, profile->GetName(), QL_NAME_SIZE);
            m_profileValid[slot] = true;
            m_profileHanded[slot] = profile->m_data->handedness;
            if (reload) lLogFmt("  %d: %s handed %d\n", slot, m_profileName[slot], m_profileHanded[slot]);
        } else {
            CopyName(m_profileName[slot], kNameSize, lText::Text(kEmptySlotText + slot));
            m_profileValid[slot] = false;
            if (!reload) m_profileHanded[slot] = 1;
        }
        if (!reload) lLogFmt("  %d:%s: handed %d\n", slot, m_profileName[slot], m_profileHanded[slot]);
    }
}

// Makes the three pages from the current texts and slots. ReadSlots has to run first, because the
// button texts and the Erase button's visibility use its results. Build overwrites the screen
// pointers, so a caller that already has pages must remove them beforehand, as Rebuild does.
void QLProfileMenu::Build() {
    // Remembers which language update the texts came from, so that Rebuild can tell when they are
    // stale.
    m_languageBuilt = QLProfileManager::GetLanguageUpdateID();
    ReadSlots(false);
    m_profileIndex = 0;
    m_currentProfileName = m_profileName[0];
    m_currentHanded = m_profileHanded[0];

    // The slot list.
    m_mainScreen = AddScreen();
    m_title = AddText(m_mainScreen, TUIString(lText::Text(kTitleText)), 0.5f, 0.05f, true, false);
    m_description = AddText(m_mainScreen, TUIString(""), 0.5f, 0.16f, false, false);
    m_subTitle = AddText(m_mainScreen, TUIString(""), 0.5f, 0.27f, true, false);
    for (int slot = 0; slot < kNumSlots; ++slot) {
        // The button's text is built on the slot's name buffer. Later name changes write to that
        // buffer and do not set the button's text again. Slot 0 starts wide, which makes it the
        // selected one.
        SlotButton(slot) = AddButton(m_mainScreen, TUIString("%s", TUIStringParam(m_profileName[slot])), 0.5f,
                                     kSlotY[slot], false, slot == 0 ? kSelectedWidth : kNarrowWidth);
    }
    m_guestButton = AddButton(m_mainScreen, TUIString("%s", TUIStringParam(m_guestName)), 0.5f, 0.57f, false, kNarrowWidth);
    // Guest and Back belong to head-to-head; SetHeadToHeadMode makes them visible.
    m_guestButton->m_bVisible = false;
    m_guestButton->m_bEnabled = false;
    m_backButton = AddButton(m_mainScreen, TUIString(lText::Text(kBackText)), TUI_POS_NEAR, TUI_POS_FAR, true, -1);
    m_backButton->m_bVisible = false;
    m_editButton = AddButton(m_mainScreen, TUIString(lText::Text(kEditText)), 0.5f, 0.73f, false, kNarrowWidth);
    m_eraseButton = AddButton(m_mainScreen, TUIString(lText::Text(kEraseText)), 0.5f, 0.83f, false, kNarrowWidth);
    m_eraseButton->m_bVisible = m_profileValid[0];

    // The erase confirmation.
    m_eraseScreen = AddScreen();
    AddText(m_eraseScreen, TUIString(lText::Text(kEraseTitleText)), 0.5f, 0.05f, true, false);
    AddText(m_eraseScreen, TUIString(lText::Text(kEraseLine1Text)), 0.5f, 0.2f, false, false);
    AddText(m_eraseScreen, TUIString(lText::Text(kEraseLine2Text)), 0.5f, 0.4f, false, false);
    m_yesButton = AddButton(m_eraseScreen, TUIString(lText::Text(kYesText)), 0.5f, 0.65f, false, -1);
    m_noButton = AddButton(m_eraseScreen, TUIString(lText::Text(kNoText)), 0.5f, 0.77f, false, -1);
    // No member keeps this button, so ButtonPressed recognises it by its m_bBack flag. The name
    // page has one like it.
    AddButton(m_eraseScreen, TUIString(""), TUI_POS_NEAR, TUI_POS_FAR, true, -1);

    // The name entry: the name as typed, with an underscore after it.
    m_editNameScreen = AddScreen();
    AddText(m_editNameScreen, TUIString(lText::Text(kNameTitleText)), 0.5f, 0.05f, true, false);
    // The parameter is the address of m_currentProfileName, not the name itself, so the pointer
    // must be moved whenever another slot becomes current.
    TUIText* name = AddText(m_editNameScreen, TUIString("%s_", TUIStringParam(&m_currentProfileName)), 0.5f, 0.13f, false, false);
    name->m_bBoxed = true;
    name->m_bCursor = true;
    m_saveButton = AddButton(m_editNameScreen, TUIString(lText::Text(kDoneText)), 0.5f, 0.7f, false, -1);
    AddButton(m_editNameScreen, TUIString(""), TUI_POS_NEAR, TUI_POS_FAR, true, -1);

    SetActiveScreen(m_mainScreen);
}

// Prepares the slot list for showing. SetLanguage raises the update id on every call, even for the
// language already set, so each text load leads to new pages here. With the id unchanged, the
// pages and the slot data stay as they are; ReloadProfiles is what reads the records again.
void QLProfileMenu::Rebuild() {
    if (m_languageBuilt != QLProfileManager::GetLanguageUpdateID()) {
        RemoveScreen(m_mainScreen);
        RemoveScreen(m_eraseScreen);
        RemoveScreen(m_editNameScreen);
        Build();
    }
    SetActiveScreen(m_mainScreen);
    int active = QLProfileManager::GetActiveProfileIndex();
    // The manager hands out its index unchecked, and it is -1 until a profile is chosen, so an
    // unusable value falls back to the first slot.
    if (active < 0 || active >= kNumSlots) active = 0;
    ButtonSelected(m_mainScreen, SlotButton(active));
    m_mainScreen->m_activeComponent = SlotButton(active);
}

// Reads the records again into the existing buffers without making new pages, and puts the current
// name back on slot 0.
void QLProfileMenu::ReloadProfiles() {
    ReadSlots(true);
    m_profileIndex = 0;
    m_currentProfileName = m_profileName[0];
}

// The width is also the selection state: SlotListPressed takes a button of kSelectedWidth as
// already selected. Everything is narrowed first so that one entry at most is wide; null leaves
// none selected.
void QLProfileMenu::SetSlotWidths(TUIButton* selected) {
    for (int slot = 0; slot < kNumSlots; ++slot) SlotButton(slot)->m_fixWidth = kNarrowWidth;
    m_guestButton->m_fixWidth = kNarrowWidth;
    if (selected) selected->m_fixWidth = kSelectedWidth;
}

// Plays the sound, then acts according to the page the button is on. Yes is left out of the
// general sound because EraseSlot plays its own. The name page's buttons do nothing in
// head-to-head.
void QLProfileMenu::ButtonPressed(TUIScreen* screen, TUIButton* button) {
    if (!button) return;
    if (button->m_bVisible) {
        if (button->m_bBack) QLSound::PlaySoundEffect(QL_SFX_FE_BACK);
        if (button != m_yesButton)
            QLSound::PlaySoundEffect(screen == m_editNameScreen ? QL_SFX_FE_DONE : QL_SFX_FE_CONFIRM_SELECTION);
    }

    if (screen == m_mainScreen) {
        SlotListPressed(button);
    } else if (screen == m_eraseScreen) {
        if (button == m_yesButton) {
            EraseSlot();
        } else if (button == m_noButton || button->m_bBack) {
            SetActiveScreen(m_mainScreen);
        }
    } else if (screen == m_editNameScreen && !m_bHeadToHeadMode) {
        if (button == m_saveButton) {
            SaveName();
        } else if (button->m_bBack) {
            // Leaving without saving: the name as it was, the record untouched.
            CopyName(m_profileName[m_profileIndex], kNameSize, m_savedName);
            m_currentProfileName = m_profileName[m_profileIndex];
            SetActiveScreen(m_mainScreen);
        }
    }
}

// Pressing works in two steps. After Build slot 0 is wide: a press on slot 2 widens it, makes it
// current and returns; a second press finds it wide and chooses it if it is valid, or opens the
// name page if it is empty. Slot 0 is chosen at its first press, being wide already.
void QLProfileMenu::SlotListPressed(TUIButton* button) {
    const int slot = SlotOf(button);
    if (slot >= 0) {
        if (button->m_fixWidth != kSelectedWidth) {
            // A first press selects.
            SetSlotWidths(button);
            m_profileIndex = slot;
            m_currentProfileName = m_profileName[slot];
            if (m_bHeadToHeadMode) {
                m_editButton->m_bVisible = false;
            } else {
                m_editButton->m_bVisible = true;
                // An empty slot has nothing to erase, so Erase follows the slot's validity.
                m_eraseButton->m_bVisible = m_profileValid[slot];
            }
            return;
        }
        // A second press chooses.
        if (m_profileValid[slot]) {
            // A head-to-head pick is recorded in the menu alone: the active profile, the save and
            // the volumes stay as they are. The button is disabled so that the next player cannot
            // take the same slot.
            if (m_bHeadToHeadMode) {
                CopyName(m_headToHeadName, kNameSize, m_profileName[slot]);
                m_headToHeadPlayerIndex = slot;
                button->m_bEnabled = false;
                m_state = kStateChosen;
            } else {
                m_state = kStateChosen;
                // Must come before SaveData: it also writes the index into the save block's global
                // part as the last player, and the save then stores it.
                QLProfileManager::SetActiveProfile(slot);
                QLProfileManager::SaveData(false);
                QLProfile* profile = QLProfileManager::GetProfile(slot);
                QLSound::SetSoundEffectVolume(profile->GetSoundVolume());
                QLSound::SetMusicVolume(profile->GetMusicVolume());
            }
        } else {
            lLogFmt("Profile %d not valid\n", slot);
            if (!m_bHeadToHeadMode) OpenNameEntry(slot);
        }
        return;
    }
    // Guest follows the same two steps as a slot, with the width as the mark, but yields
    // kGuestPick instead of a slot number.
    if (button == m_guestButton && m_bHeadToHeadMode) {
        if (button->m_fixWidth != kSelectedWidth) {
            m_editButton->m_bVisible = false;
            m_eraseButton->m_bVisible = false;
            CopyName(m_headToHeadName, kNameSize, lText::Text(kGuestText));
            SetSlotWidths(m_guestButton);
        } else {
            m_headToHeadPlayerIndex = kGuestPick;
            m_guestButton->m_bEnabled = false;
            m_state = kStateChosen;
        }
    } else if (button == m_editButton) {
        if (!m_bHeadToHeadMode) {
            lLogFmt("Edit button non head to head\n");
            // Works on the slot selected last, whether it is used or empty.
            OpenNameEntry(m_profileIndex);
        }
    } else if (button == m_eraseButton) {
        SetActiveScreen(m_eraseScreen);
    } else if (button == m_backButton && m_bHeadToHeadMode) {
        lLogFmt("BACK\n");
        m_state = kStateBack;
    }
}

// Opens the name page for a slot. The slot has to be m_profileIndex as well, since Tick, SaveName
// and the way back all write to that one.
void QLProfileMenu::OpenNameEntry(int slot) {
    // Tick writes the typed text straight into m_profileName, so the old name is kept here for
    // leaving without saving.
    CopyName(m_savedName, kNameSize, m_profileName[slot]);
    SetActiveScreen(m_editNameScreen);
    m_keyboard->SetKeySpacing(kKeyGap, kKeyGap);
    m_keyboard->SetMaxStringLength(kNameLetters);
    if (m_profileValid[slot]) {
        lLogFmt("Valid profile edit name: %s\n", m_profileName[slot]);
        m_keyboard->SetString(m_profileName[slot]);
        int length = (int)strlen(m_profileName[slot]);
        if (length > kNameLetters) length = kNameLetters;
        // The cursor is the index of the last letter, not a length: "BERTA" gives 4, and a name of
        // eight letters or more gives 7. An empty name gives -1, the same as an unused slot.
        m_keyboard->SetCursorPos(length - 1);
    } else {
        lLogFmt("Unused profile edit name\n");
        // The slot's buffer holds the placeholder text at this point, which is not a name to edit,
        // so the keyboard starts blank.
        m_keyboard->SetString("");
        m_keyboard->SetCursorPos(-1);
    }
    // Tells Tick to keep the press that led here away from the keyboard until A is up.
    m_bKeyboardDebounce = true;
}

// Returns the current slot to its unmade state in the menu's arrays and in the record, then saves.
// If the player chose to go on without saving, SaveData refuses and the erasure holds in memory
// only.
void QLProfileMenu::EraseSlot() {
    const int slot = m_profileIndex;
    m_profileValid[slot] = false;
    CopyName(m_profileName[slot], kNameSize, lText::Text(kEmptySlotText + slot));
    QLProfile* profile = QLProfileManager::GetProfile(slot);
    profile->Clear();
    // Written after Clear, which resets the record to its defaults and could otherwise replace the
    // name.
    CopyName(profile->m_data->name, QL_NAME_SIZE, m_profileName[slot]);
    m_currentProfileName = m_profileName[slot];
    m_eraseButton->m_bVisible = false;
    QLSound::PlaySoundEffect(QL_SFX_FE_ERASE);
    QLProfileManager::SaveData(false);
    SetActiveScreen(m_mainScreen);
}

// Stores the typed name in the current slot and its record, making the profile if the slot was
// empty. The check for a blank name is made in Tick, through the Done button's enabled flag.
void QLProfileMenu::SaveName() {
    const int slot = m_profileIndex;
    char name[kNameSize];
    // The cursor plus one is the number of letters: a cursor of 3 copies four, and -1 copies none
    // and gives an empty name.
    CopyName(name, kNameSize, m_keyboard->GetString(), (size_t)(m_keyboard->GetCursorPos() + 1));
    m_eraseButton->m_bVisible = true;
    CopyName(m_profileName[slot], kNameSize, name);
    m_currentProfileName = m_profileName[slot];
    QLProfile* profile = QLProfileManager::GetProfile(slot);
    QLSaveProfileData* record = profile->m_data;
    // Only an unused record is reset, so renaming an existing profile keeps its progress and
    // settings. Clear comes before the handedness and the used mark, so that the defaults do not
    // undo them.
    if (!record->bUsed) {
        profile->Clear();
        record->handedness = (u8)m_currentHanded;
        m_profileHanded[slot] = m_currentHanded;
    }
    CopyName(record->name, QL_NAME_SIZE, name);
    record->bUsed = true;
    lLogFmt("Profile %d now valid\n", slot);
    m_profileValid[slot] = true;
    QLSound::PlaySoundEffect(QL_SFX_FE_DONE);
    QLProfileManager::SaveData(false);
    SetActiveScreen(m_mainScreen);
}

// A disabled button answers with the error sound and an invisible one stays silent. Rebuild calls
// this directly, so showing the list sounds as well.
void QLProfileMenu::ButtonSelected(TUIScreen*, TUIButton* button) {
    if (!button || !button->m_bVisible) return;
    QLSound::PlaySoundEffect(button->m_bEnabled ? QL_SFX_FE_CHANGE_SELECTION : QL_SFX_FE_ERROR);
}

void QLProfileMenu::RadioButtonPressed(TUIScreen*, TUIRadioButton* radio) {
    QLSound::PlaySoundEffect(radio && radio->m_bOn ? QL_SFX_FE_TOGGLE_OFF : QL_SFX_FE_TOGGLE_ON);
}

void QLProfileMenu::SpinnerPressed(TUIScreen*, TUISpinner*) { QLSound::PlaySoundEffect(QL_SFX_FE_RIGHT_ARROW); }

void QLProfileMenu::RadioButtonSelected(TUIScreen*, TUIRadioButton*) { QLSound::PlaySoundEffect(QL_SFX_FE_CHANGE_SELECTION); }

void QLProfileMenu::SpinnerSelected(TUIScreen*, TUISpinner*) { QLSound::PlaySoundEffect(QL_SFX_FE_CHANGE_SELECTION); }

void QLProfileMenu::Tick(float delta) {
    // The check keeps the title music from being stopped and started again on each tick.
    if (QLSound::GetMusicPlayingIdx() != QL_MUSIC_TITLE) {
        QLSound::StopMusic();
        QLSound::PlayMusic(QL_MUSIC_TITLE);
    }
    TUI::Tick(delta);
    // Tested after the toolkit's tick, so if a button there has just closed the name page, the
    // keyboard no longer runs and cannot overwrite the name that was saved or restored.
    if (GetActiveScreen() != m_editNameScreen) return;

    m_keyboard->SetLanguage(QLProfileManager::GetLanguage());
    // With no input object the button counts as up.
    const bool down = lInput && lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0) != 0.0f;
    int phase;
    if (down) {
        // Turns the button's level into phases by comparing it with the last tick: A down for
        // three ticks and then let go gives 1, 2, 2, 3, and -1 from then on.
        phase = m_bADown ? kPhaseHeld : kPhasePressed;
        m_bADown = true;
    } else {
        phase = m_bADown ? kPhaseReleased : kPhaseUp;
        m_bADown = false;
    }
    if (m_bKeyboardDebounce) {
        // The press that opened the page is not the keyboard's: it never yields a release, and
        // the keyboard hears nothing of it, so holding it over a key types nothing.
        if (phase == kPhaseReleased || !m_bADown) {
            m_bKeyboardDebounce = false;
        } else {
            // Forgetting the press makes the next tick see a new one and ignore it again. When A
            // finally comes up, m_bADown is false, so the phase is -1 and not 3, and the debounce
            // ends.
            m_bADown = false;
            phase = kPhaseIgnored;
        }
    }

    const int x = qlsprite::PointerPixelX();
    const int y = qlsprite::PointerPixelY();
    m_keyboard->MouseHit((float)x, (float)y, false, phase);
    m_keyboard->Tick(delta);

    char name[kNameSize];
    CopyName(name, kNameSize, m_keyboard->GetString(), (size_t)(m_keyboard->GetCursorPos() + 1));
    if (!m_bHeadToHeadMode) {
        // The slot's buffer follows the typing, which keeps the page's text current. The save
        // record stays untouched until SaveName.
        CopyName(m_profileName[m_profileIndex], kNameSize, name);
        m_currentProfileName = m_profileName[m_profileIndex];
    }
    m_saveButton->m_bEnabled = HasLetter(name);
}

void QLProfileMenu::Render() {
    // The keyboard is drawn before the toolkit, so the page's own text and buttons come out on top
    // of it.
    if (GetActiveScreen() == m_editNameScreen) m_keyboard->Render();
    TUI::Render();
}

// Lays the slot list out for one player's pick. Player 1 starts afresh with each valid slot
// enabled. For player 2 the slot buttons keep their state, so the one disabled by player 1's pick
// stays taken.
void QLProfileMenu::SetHeadToHeadMode(int playerNum, bool bBack) {
    m_bHeadToHeadMode = true;
    m_title->m_text = TUIString(lText::Text(kHeadToHeadTitleText));
    m_description->m_text = TUIString(lText::Text(kHeadToHeadDescriptionText));
    // playerNum ends with this call, so it goes in as a literal, unlike the names, which are
    // passed as buffers that live in the menu.
    m_subTitle->m_text = TUIString(lText::Text(kPlayerText), TUIStringParam::CreateLiteral(playerNum));
    m_subTitle->m_fFixedWidth = 0.8f;

    for (int slot = 0; slot < kNumSlots; ++slot) SlotButton(slot)->m_fY = kHeadToHeadSlotY[slot];
    m_guestButton->m_fY = 0.87f;
    m_guestButton->m_bVisible = true;
    // m_headToHeadPlayerIndex still holds the pick made before this call, so it has to be read
    // here, before it is reset below. If player 1 took Guest, it starts disabled for player 2.
    m_guestButton->m_bEnabled = !(m_headToHeadPlayerIndex == kGuestPick || bBack);
    m_backButton->m_bVisible = true;
    // Edit at 0.73 and Erase at 0.83 would fall among the lowered slots and Guest at 0.87.
    m_editButton->m_bVisible = false;
    m_eraseButton->m_bVisible = false;
    if (!bBack) m_headToHeadPlayerIndex = -1;

    if (playerNum == 1) {
        m_guestButton->m_bEnabled = true;
        for (int slot = 0; slot < kNumSlots; ++slot) SlotButton(slot)->m_bEnabled = m_profileValid[slot];
    } else if (m_headToHeadPlayerIndex == kGuestPick) {
        // Player 2 may take back only their own last pick; player 1's stays taken.
        m_guestButton->m_bEnabled = true;
    } else if (m_headToHeadPlayerIndex >= 0 && m_headToHeadPlayerIndex < kNumSlots &&
               m_profileValid[m_headToHeadPlayerIndex]) {
        SlotButton(m_headToHeadPlayerIndex)->m_bEnabled = true;
    }

    CopyName(m_guestName, kNameSize, lText::Text(kGuestText));
    m_mainScreen->m_activeComponent = nullptr;
    // Nothing starts selected, so each entry needs its first press before it can be chosen.
    SetSlotWidths(nullptr);
    // Cleared once the buttons are set, so the index names a pick again only after this player has
    // made one.
    m_headToHeadPlayerIndex = -1;
    m_headToHeadPlayerNum = playerNum;
    SetActiveScreen(m_mainScreen);
}

// ---- QLProfileWidget ----------------------------------------------------------------------------

QLProfileWidget::~QLProfileWidget() {}

// The widget passes its calls on to a menu it does not own; QLProfileUI makes and deletes both.
// Without a menu it does nothing.
void QLProfileWidget::Tick(float dt) {
    if (m_tui) m_tui->Tick(dt);
}

void QLProfileWidget::Render() {
    if (m_tui) m_tui->Render();
}

// ---- QLProfileUI --------------------------------------------------------------------------------

QLProfileUI::~QLProfileUI() { Deinit(); }

// Creates the menu and the widget that shows it. Deinit must run before a second Init, which would
// otherwise overwrite both pointers and leak the objects.
void QLProfileUI::Init() {
    m_menu = new QLProfileMenu;
    m_widget = new QLProfileWidget;
    m_widget->m_tui = m_menu;
    m_menu->SignalHelp.Connect(this, &QLProfileUI::OnHelp);
}

// Can be called repeatedly, as the destructor does after an explicit call: the pointers are nulled
// and deleting null does nothing. The help signal is disconnected while the menu still exists.
void QLProfileUI::Deinit() {
    if (m_menu) m_menu->SignalHelp.Disconnect(this, &QLProfileUI::OnHelp);
    delete m_menu;
    m_menu = nullptr;
    delete m_widget;
    m_widget = nullptr;
}

// Coming back from help keeps the page and anything typed on it; any other activation goes through
// Rebuild to the slot list. The help flag is used up here, so it covers one return.
void QLProfileUI::Activate(lUILayer* layer) {
    m_layer = layer;
    if (m_bHelp) {
        m_bHelp = false;
    } else if (m_menu) {
        m_menu->Rebuild();
    }
    lStorageManager::SetConfirmSystemMenuWarning(true);
}

void QLProfileUI::Tick(float) {
    // Moves on to the main menu once a profile is chosen. Head-to-head picks are excluded and
    // cause no push here.
    if (m_menu && !m_menu->m_bHeadToHeadMode && m_menu->m_state == QLProfileMenu::kStateChosen)
        Push(m_layer, GetUIManager(), "main_menu");
}

void QLProfileUI::OnHelp() {
    // Set before the push, so that the next Activate knows the screen was left for help and skips
    // the rebuild.
    m_bHelp = true;
    QLSound::PlaySoundEffect(QL_SFX_FE_CONFIRM_SELECTION);
    Push(m_layer, GetUIManager(), "help_menu");
}

} // namespace Tarko_lib
