/*
 * Lets the player pick a puzzle type and a difficulty, then hands both to the game. Build lays out
 * two screens and sets starting values that match their first radio button and first spinner
 * entry. The radio and spinner handlers keep m_game and m_difficulty in step with the two text
 * buffers that the second screen's choice lines are built on. Pressing Play passes the numbers on
 * through PlaySignal, while a back button only closes the menu. Build runs in the constructor, so
 * both screens exist before Open or PostGameMenu activates them.
 */
#include "qlsimplypuzzlemenu.h"

#include <string.h>

#include "framework/ltext.h"
#include "qlprofile.h"
#include "qlsound.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

namespace {

// These numbers index QLSound's effect table, so 5 plays its error sound and 10 its toggle-on
// sound.
enum SoundEffect {
    SFX_BACK = 0,
    SFX_SELECT = 1,
    SFX_CONFIRM = 2,
    SFX_DONE = 3,
    SFX_DISABLED = 5,
    SFX_SPINNER = 7,
    SFX_RADIO = 10,
};

enum TextId {
    TEXT_PLAY = 19,
    TEXT_BACK = 20,
    TEXT_BEGINNER = 38,
    TEXT_INTERMEDIATE = 40,
    TEXT_PRO = 42,
    TEXT_TITLE = 48,
    TEXT_DESCRIPTION = 260,
    TEXT_YOUR_CHOICE = 435,
    TEXT_PRESS_PLAY = 437,
    TEXT_PANEL = 448,
};

// The radio buttons' type flags, in the order they stand; a later one is a Wordsearch.
constexpr int kRadioTypes[] = {QL_PUZZLE_CROSSWORD, QL_PUZZLE_FITWORD, QL_PUZZLE_SUDOKU, QL_PUZZLE_WORDSEARCH};
// Runs parallel to kRadioTypes and kRadioY: entry 2 is the Sudoku button in all three, so a change
// of order must be made in each.
constexpr int kRadioTexts[] = {53, 55, 59, 57};
constexpr float kRadioY[] = {0.40f, 0.49f, 0.58f, 0.67f};

// Takes only 64 character arrays, whose size sets the limit, and turns a null text into an empty
// one.
void Copy(char (&to)[64], const char* text) { lPlatform_snprintf(to, sizeof to, "%s", text ? text : ""); }

} // namespace

QLSimplyPuzzleMenu::QLSimplyPuzzleMenu() { Build(); }

void QLSimplyPuzzleMenu::Build() {
    m_languageBuilt = QLProfileManager::GetLanguageUpdateID();

    lArray<TUIString> difficulties;
    // The debug entry goes in front of the normal ones and takes difficulty 0, so Beginner is 1
    // with or without it.
    if (QLIsDebugProfileActive()) {
        difficulties.Push(TUIString(kDebugDifficulty));
        Copy(m_difficultyString, kDebugDifficulty);
        m_difficulty = 0;
    } else {
        Copy(m_difficultyString, lText::Text(TEXT_BEGINNER));
        m_difficulty = 1;
    }
    for (int id : {TEXT_BEGINNER, TEXT_INTERMEDIATE, TEXT_PRO}) difficulties.Push(TUIString(lText::Text(id)));
    Copy(m_puzzleString, lText::Text(kRadioTexts[0]));
    m_game = kRadioTypes[0];

    m_createScreen = AddScreen();
    AddText(m_createScreen, TUIString(lText::Text(TEXT_TITLE)), 0.5f, 0.05f, true, false);
    AddText(m_createScreen, TUIString(lText::Text(TEXT_DESCRIPTION)), 0.5f, 0.12f, false, false);
    AddSpinner(m_createScreen, difficulties, 0.5f, 0.30f, -1);
    for (int i = 0; i < 4; ++i) {
        TUIRadioButton* radio = AddRadioButton(m_createScreen, TUIString(lText::Text(kRadioTexts[i])), 0.5f, kRadioY[i], -1);
        // Only the first button starts on, in line with m_game above.
        radio->m_bOn = i == 0;
    }
    m_createPlayButton = AddButton(m_createScreen, TUIString(lText::Text(TEXT_PLAY)), 0.5f, 0.80f, false, 256);
    AddButton(m_createScreen, TUIString(lText::Text(TEXT_BACK)), TUI_POS_NEAR, TUI_POS_FAR, true, 160);

    m_createSubScreen = AddScreen();
    AddText(m_createSubScreen, TUIString(lText::Text(TEXT_TITLE)), 0.5f, 0.05f, true, false);
    AddText(m_createSubScreen, TUIString(lText::Text(TEXT_PANEL)), 0.5f, 0.16f, false, false);
    AddText(m_createSubScreen, TUIString(lText::Text(TEXT_YOUR_CHOICE)), 0.5f, 0.47f, false, false);
    AddText(m_createSubScreen, TUIString("%s", TUIStringParam(m_difficultyString)), 0.5f, 0.55f, false, false);
    AddText(m_createSubScreen, TUIString("%s", TUIStringParam(m_puzzleString)), 0.5f, 0.63f, false, false);
    AddText(m_createSubScreen, TUIString(lText::Text(TEXT_PRESS_PLAY)), 0.5f, 0.78f, false, false);

    m_state = kClosed;
}

void QLSimplyPuzzleMenu::Open() {
    m_state = kOpen;
    PostGameMenu();
}

void QLSimplyPuzzleMenu::PostGameMenu() {
    SetActiveScreen(m_createScreen);
    SetActiveSubScreen(m_createSubScreen);
}

void QLSimplyPuzzleMenu::ButtonPressed(TUIScreen* screen, TUIButton* button) {
    QLSound::PlaySoundEffect(button->m_bBack ? SFX_BACK : SFX_CONFIRM);
    if (screen != m_createScreen) return;
    if (button->m_bBack) {
        m_state = kClosed;
    } else if (button == m_createPlayButton) {
        // The state changes before the signal, so whatever answers it already finds the menu in
        // game.
        m_state = kInGame;
        QLSound::PlaySoundEffect(SFX_DONE);
        PlaySignal(m_game, m_difficulty);
    }
}

void QLSimplyPuzzleMenu::ButtonSelected(TUIScreen*, TUIButton* button) {
    QLSound::PlaySoundEffect(button->m_bEnabled ? SFX_SELECT : SFX_DISABLED);
}

void QLSimplyPuzzleMenu::RadioButtonPressed(TUIScreen* screen, TUIRadioButton* radio) {
    QLSound::PlaySoundEffect(SFX_RADIO);
    if (screen != m_createScreen) return;
    int count = 0, pressed = -1;
    // The position is counted among radio buttons alone, since the list also holds texts, a
    // spinner and buttons. It must match the order of kRadioTypes: the third radio gives 2, which
    // is Sudoku.
    for (int i = 0; i < screen->m_componentList.Size(); ++i) {
        TUIComponent* component = screen->m_componentList(i);
        if (component->m_type != TUI_COMPONENT_TYPE_RADIO_BUTTON) continue;
        TUIRadioButton* other = static_cast<TUIRadioButton*>(component);
        other->m_bOn = other == radio;
        if (other == radio) pressed = count;
        ++count;
    }
    if (pressed < 0) return;
    m_game = kRadioTypes[pressed < 3 ? pressed : 3];
    Copy(m_puzzleString, radio->m_text.CStr());
}

void QLSimplyPuzzleMenu::SpinnerPressed(TUIScreen* screen, TUISpinner* spinner) {
    QLSound::PlaySoundEffect(SFX_SPINNER);
    // An empty spinner has no entry to copy, so the earlier choice stays.
    if (screen != m_createScreen || spinner->m_textList.Size() == 0) return;
    Copy(m_difficultyString, spinner->m_textList(spinner->m_index).CStr());
    // Undoes the shift of the debug entry: Intermediate is index 2 with it and index 1 without it,
    // and both give 2.
    m_difficulty = QLIsDebugProfileActive() ? spinner->m_index : spinner->m_index + 1;
}

void QLSimplyPuzzleMenu::RadioButtonSelected(TUIScreen*, TUIRadioButton*) { QLSound::PlaySoundEffect(SFX_SELECT); }

void QLSimplyPuzzleMenu::SpinnerSelected(TUIScreen*, TUISpinner*) { QLSound::PlaySoundEffect(SFX_SELECT); }

} // namespace Tarko_lib
