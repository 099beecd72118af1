/*
 * Builds and runs the menus of a two-player match: the choice of Sprint or Marathon, the set-up
 * screens, and the screens shown between turns and at the end. The constructor calls Build, which
 * makes the screens once; later calls switch between them. Texts that change are given the
 * addresses of members, so PostGameMenu and ButtonSelected update them by assigning those members.
 * StartMatch sends the chosen settings out by signal and then raises PlaySignal; PostGameMenu
 * takes a code back and picks the screen to show. The Continue buttons then lead on to the next
 * turn, the results or the mode screen.
 */
#include "qlheadtoheadmenu.h"

#include "framework/ltext.h"
#include "qlprofile.h"
#include "qlresourcemanager.h"
#include "qlsound.h"
#include "tarko/containers/lstring.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

namespace {

// Ids handed to lText::Text. The numbers have to agree with the text table, so they can't be
// renumbered here alone.
enum TextId {
    TEXT_DONE = 18,
    TEXT_BACK = 20,
    TEXT_CONTINUE = 24,
    TEXT_GAME_OVER = 27,
    TEXT_CHOOSE_DIFFICULTY = 36,
    TEXT_PUZZLES = 137,
    TEXT_CHOOSE_MATCH = 479,
    TEXT_SPRINT = 481,
    TEXT_SPRINT_DETAILS = 482,
    TEXT_MARATHON = 483,
    TEXT_MARATHON_DETAILS = 484,
    TEXT_LIVES = 485,
    TEXT_SPRINT_PANEL = 486,
    TEXT_TICK_A_TYPE = 487,
    TEXT_GOOD_LUCK = 488,
    TEXT_WINNER_IS = 489,
    TEXT_TIME_LIMIT = 495,
    TEXT_MARATHON_PANEL = 504,
    TEXT_CORRECT = 509,
    TEXT_PRESS_CONTINUE = 510,
    TEXT_SECONDS_ADDED = 511,
    TEXT_LOSE_A_LIFE = 512,
    TEXT_WRONG = 514,
    TEXT_NO_LIVES_LEFT = 515,
    TEXT_TIMES_UP = 516,
    TEXT_RESULTS = 517,
    TEXT_HAND_OVER = 523,
};

// In spinner order. StartMatch adds 1 to the spinner's index, so text 37 stands for difficulty 1,
// text 39 for 2 and text 41 for 3.
constexpr int kDifficultyTexts[] = {37, 39, 41};
// Row i shows kRadioTexts[i] and counts as s_radioTypes[i], so the two arrays must keep the same
// order. That is why 59 comes before 57: the third row is Sudoku and the fourth Wordsearch.
constexpr int kRadioTexts[] = {53, 55, 59, 57};
// One height for each entry of kRadioTexts, in steps of 0.07; a further row needs an entry in
// both.
constexpr float kRadioY[] = {0.49f, 0.56f, 0.63f, 0.70f};

// Not in the 0 to 1 fractions used for the texts and buttons: Build turns normal coordinates off
// for this sprite.
constexpr float kBoxX = 275.0f, kBoxY = 170.0f;
constexpr unsigned int kBoxColour = 0xFFFFFF00;

// Placeholders shown until PostGameMenu finds a profile with head-to-head data.
const char* const kNoName1 = "NO NAME 1";
const char* const kNoName2 = "NO NAME 2";
const char* const kNoWinner = "No Winner";

// The prefix followed by the text of the id.
lString TXT2(int id, const char* prefix) { return lString(prefix) + lString(lText::Text(id)); }

TUIString Text(int id) { return TUIString(lText::Text(id)); }

} // namespace

// Indexed by the Sprint spinner. Build makes the spinner's entries from this list in the same
// order, so index 2 shows "5" and starts a match with 5 lives.
const int QLHeadToHeadMenu::s_livesList[kNumLives] = {3, 4, 5, 6, 7};
// In seconds, and indexed by the Marathon spinner in the same way.
const int QLHeadToHeadMenu::s_timeLimitList[kNumTimeLimits] = {120, 240, 360, 480, 600};
// TypeMask joins these with a bitwise or, so each type needs a bit of its own.
const int QLHeadToHeadMenu::s_radioTypes[4] = {QL_PUZZLE_CROSSWORD, QL_PUZZLE_FITWORD, QL_PUZZLE_SUDOKU,
                                               QL_PUZZLE_WORDSEARCH};

// The profile may be null, as PostGameMenu tests it before use.
QLHeadToHeadMenu::QLHeadToHeadMenu(QLProfile* profile) : m_profile(profile) { Build(); }

QLHeadToHeadMenu::~QLHeadToHeadMenu() { m_boxSprite = lSharedPtr<lSprite>(); }

// Makes all the screens and leaves the menu closed. Screens that differ by mode or player share a
// lambda, so a change to one layout reaches each screen built from it.
void QLHeadToHeadMenu::Build() {
    // The texts are fetched below in the language of this moment; the id records which update they
    // belong to.
    m_languageBuilt = QLProfileManager::GetLanguageUpdateID();
    // Gives a name to the true that headings pass as AddText's fifth argument.
    constexpr bool kTitle = true;

    m_boxSprite = QLResourceManager::GetSprite("fe", "wii_fe_box_348");
    // A missing sprite costs just the box: Render tests the pointer too, and the rest of the menu
    // doesn't depend on it.
    if (m_boxSprite.Get()) {
        m_boxSprite->SetNormalCoordinates(false);
        m_boxSprite->SetTransparent(true);
        m_boxSprite->SetPosition(kBoxX, kBoxY);
        m_boxSprite->SetColour(kBoxColour);
    }

    lArray<TUIString> lives, times, difficulties;
    for (int n : s_livesList) {
        lString entry;
        entry.Format("%d", n);
        lives.Push(TUIString(entry.CStr()));
    }
    for (int seconds : s_timeLimitList) {
        int s = 0, m = 0;
        // The last output isn't needed, hence the null. For 240 seconds m is 4 and s is 0.
        SplitTime(seconds, &s, &m, nullptr);
        lString entry;
        // The seconds are padded to two digits, so 120 reads "2:00" and not "2:0".
        entry.Format("%d:%02d", m, s);
        times.Push(TUIString(entry.CStr()));
    }
    for (int id : kDifficultyTexts) difficulties.Push(Text(id));

    // Sprint's texts stand here until ButtonSelected reports another mode button.
    m_modeString = lText::Text(TEXT_SPRINT);
    m_modeDetailsString = lText::Text(TEXT_SPRINT_DETAILS);

    m_modeScreen = AddScreen();
    AddText(m_modeScreen, Text(TEXT_CHOOSE_MATCH), 0.5f, 0.05f, kTitle, false);
    m_modeSprintButton = AddButton(m_modeScreen, Text(TEXT_SPRINT), 0.2f, 0.33f, false, 160);
    m_modeMarathonButton = AddButton(m_modeScreen, Text(TEXT_MARATHON), 0.2f, 0.66f, false, 160);
    // The parameter is the address of m_modeString, not its present value. ButtonSelected can
    // therefore change the text by assigning the member, without touching the screen.
    AddText(m_modeScreen, TUIString("%s", TUIStringParam(&m_modeString)), 0.7f, 0.4f, false, false);
    TUIText* details =
        AddText(m_modeScreen, TUIString("%s", TUIStringParam(&m_modeDetailsString)), 0.7f, 0.5f, false, false);
    details->m_fFixedWidth = 0.4f;
    // Its pointer isn't kept, because ButtonPressed recognises a back button by m_bBack.
    AddButton(m_modeScreen, Text(TEXT_BACK), TUI_POS_NEAR, TUI_POS_FAR, true, -1);

    // Shown as the sub-screen beside the mode screen. It has texts but no buttons, so
    // ButtonPressed has no case for it.
    m_modeDetailsScreen = AddScreen();
    AddText(m_modeDetailsScreen, Text(TEXT_CHOOSE_MATCH), 0.5f, 0.05f, kTitle, false);
    AddText(m_modeDetailsScreen, Text(TEXT_SPRINT_DETAILS), 0.5f, 0.2f, false, false);
    AddText(m_modeDetailsScreen, Text(TEXT_MARATHON_DETAILS), 0.5f, 0.49f, false, false);

    // The two set-up screens differ in their kind, their spinner and its label.
    const auto setUp = [&](int title, int label, const lArray<TUIString>& entries, TUISpinner*& difficulty,
                           TUISpinner*& spinner, TUIButton*& done) {
        TUIScreen* screen = AddScreen();
        AddText(screen, Text(title), 0.5f, 0.05f, kTitle, false);
        AddText(screen, Text(TEXT_CHOOSE_DIFFICULTY), 0.5f, 0.13f, false, false);
        // The spinners and the Done button go out through the reference parameters into members,
        // where StartMatch and RadioButtonPressed find them again.
        difficulty = AddSpinner(screen, difficulties, 0.5f, 0.2f, -1);
        AddText(screen, Text(label), 0.5f, 0.28f, false, false);
        spinner = AddSpinner(screen, entries, 0.5f, 0.35f, -1);
        AddText(screen, Text(TEXT_PUZZLES), 0.5f, 0.435f, false, false);
        // The order of adding matters: TypeMask tells the radio buttons apart by their place in
        // the component list.
        for (int i = 0; i < 4; ++i) AddRadioButton(screen, Text(kRadioTexts[i]), 0.5f, kRadioY[i], -1);
        done = AddButton(screen, Text(TEXT_DONE), 0.5f, 0.83f, false, 256);
        // No type has been ticked yet, and a match needs at least one. RadioButtonPressed enables
        // the button once the mask isn't zero.
        done->m_bEnabled = false;
        AddButton(screen, Text(TEXT_BACK), TUI_POS_NEAR, TUI_POS_FAR, true, -1);
        return screen;
    };
    // Makes the sub-screen that goes with a set-up screen.
    const auto panel = [&](int title, int first) {
        TUIScreen* screen = AddScreen();
        AddText(screen, Text(title), 0.5f, 0.05f, kTitle, false);
        // The text id also decides the height: the Sprint text starts at 0.2, the Marathon text at
        // 0.16.
        AddText(screen, Text(first), 0.5f, first == TEXT_SPRINT_PANEL ? 0.2f : 0.16f, false, false);
        AddText(screen, Text(TEXT_TICK_A_TYPE), 0.5f, 0.42f, false, false);
        AddText(screen, Text(TEXT_GOOD_LUCK), 0.5f, 0.75f, false, false);
        return screen;
    };
    m_sprintScreen =
        setUp(TEXT_SPRINT, TEXT_LIVES, lives, m_sprintDifficultySpinner, m_sprintSpinner, m_sprintDoneButton);
    m_sprintDetailsScreen = panel(TEXT_SPRINT, TEXT_SPRINT_PANEL);
    m_marathonScreen = setUp(TEXT_MARATHON, TEXT_TIME_LIMIT, times, m_marathonDifficultySpinner, m_marathonSpinner,
                             m_marathonDoneButton);
    m_marathonDetailsScreen = panel(TEXT_MARATHON, TEXT_MARATHON_PANEL);

    // The screens below take the addresses of these members, so the values can be replaced later
    // without a rebuild.
    m_player1Name = kNoName1;
    m_player2Name = kNoName2;
    m_winnerName = kNoWinner;
    m_player1Lives = m_player2Lives = 0;
    m_player1Time = m_player2Time = 0;

    // A right entry, or a Sprint mistake (a life lost): then the name of the player who plays
    // next, passed the remote.
    const auto turn = [&](bool mistake, const char** next, TUIButton*& button) {
        TUIScreen* screen = AddScreen();
        if (mistake) {
            AddText(screen, Text(TEXT_WRONG), 0.5f, 0.2f, false, false);
            AddText(screen, Text(TEXT_LOSE_A_LIFE), 0.5f, 0.3f, false, false);
        } else {
            AddText(screen, Text(TEXT_CORRECT), 0.5f, 0.25f, false, false);
        }
        // The fetched text is itself the format, and the next player's name is its one parameter.
        AddText(screen, TUIString(lText::Text(TEXT_HAND_OVER), TUIStringParam(next)), 0.5f, mistake ? 0.37f : 0.4f,
                false, false);
        AddText(screen, TUIString("%s", TUIStringParam(next)), 0.5f, 0.6f, false, false);
        AddText(screen, Text(TEXT_PRESS_CONTINUE), 0.5f, 0.67f, false, false);
        button = AddButton(screen, Text(TEXT_CONTINUE), 0.5f, 0.83f, false, 256);
        return screen;
    };
    // A Marathon mistake: the player who erred, who plays on with 30 seconds more on the clock.
    const auto marathonError = [&](const char** erring, TUIButton*& button) {
        TUIScreen* screen = AddScreen();
        AddText(screen, Text(TEXT_SECONDS_ADDED), 0.5f, 0.2f, false, false);
        // Puts the name in front of the fetched text: for the first placeholder the line starts
        // "NO NAME 1 " and goes on with text 514.
        const lString format = TXT2(TEXT_WRONG, "%s ");
        AddText(screen, TUIString(format.CStr(), TUIStringParam(erring)), 0.5f, 0.5f, false, false);
        AddText(screen, Text(TEXT_PRESS_CONTINUE), 0.5f, 0.67f, false, false);
        button = AddButton(screen, Text(TEXT_CONTINUE), 0.5f, 0.83f, false, 256);
        return screen;
    };
    // Takes the addresses of the two figures, so one layout serves lives and times, and shows what
    // PostGameMenu copied last.
    const auto results = [&](int* value1, int* value2, TUIButton*& button) {
        TUIScreen* screen = AddScreen();
        AddText(screen, Text(TEXT_RESULTS), 0.5f, 0.16f, kTitle, false);
        AddText(screen, TUIString("%s = %d", TUIStringParam(&m_player1Name), TUIStringParam(value1)), 0.5f, 0.3f, false,
                false);
        AddText(screen, TUIString("%s = %d", TUIStringParam(&m_player2Name), TUIStringParam(value2)), 0.5f, 0.37f,
                false, false);
        AddText(screen, Text(TEXT_WINNER_IS), 0.5f, 0.5f, false, false);
        AddText(screen, TUIString("%s", TUIStringParam(&m_winnerName)), 0.5f, 0.65f, false, false);
        button = AddButton(screen, Text(TEXT_CONTINUE), 0.5f, 0.83f, false, 256);
        return screen;
    };

    // The screen belongs to the player who has just played but names the other one, who plays
    // next. Swapping the two names would hand the remote to the wrong player.
    m_player1CorrectScreen = turn(false, &m_player2Name, m_player1CorrectContinueButton);
    m_player2CorrectScreen = turn(false, &m_player1Name, m_player2CorrectContinueButton);
    m_player1SprintErrorScreen = turn(true, &m_player2Name, m_player1SprintErrorContinueButton);
    m_player2SprintErrorScreen = turn(true, &m_player1Name, m_player2SprintErrorContinueButton);
    m_player1MarathonErrorScreen = marathonError(&m_player1Name, m_player1MarathonErrorContinueButton);
    m_player2MarathonErrorScreen = marathonError(&m_player2Name, m_player2MarathonErrorContinueButton);

    // The game-over screens name no player; the winner appears on the results screen that their
    // Continue button opens.
    m_sprintGameOverScreen = AddScreen();
    AddText(m_sprintGameOverScreen, Text(TEXT_GAME_OVER), 0.5f, 0.2f, false, false);
    AddText(m_sprintGameOverScreen, Text(TEXT_WRONG), 0.5f, 0.3f, false, false);
    AddText(m_sprintGameOverScreen, Text(TEXT_NO_LIVES_LEFT), 0.5f, 0.4f, false, false);
    m_sprintGameOverContinueButton = AddButton(m_sprintGameOverScreen, Text(TEXT_CONTINUE), 0.5f, 0.83f, false, 256);

    m_marathonGameOverScreen = AddScreen();
    AddText(m_marathonGameOverScreen, Text(TEXT_GAME_OVER), 0.5f, 0.2f, false, false);
    AddText(m_marathonGameOverScreen, Text(TEXT_TIMES_UP), 0.5f, 0.4f, false, false);
    m_marathonGameOverContinueButton =
        AddButton(m_marathonGameOverScreen, Text(TEXT_CONTINUE), 0.5f, 0.83f, false, 256);

    // Sprint compares lives and Marathon compares times. Both go through "%d", so a time appears
    // as a plain number and not as minutes and seconds.
    m_sprintResultsScreen = results(&m_player1Lives, &m_player2Lives, m_sprintResultsContinueButton);
    m_marathonResultsScreen = results(&m_player1Time, &m_player2Time, m_marathonResultsContinueButton);

    m_state = kClosed;
}

// Sets the screen and its sub-screen together, so that no panel of another screen stays beside it.
// It leaves m_state alone; Open sets that itself.
void QLHeadToHeadMenu::ShowModeScreen() {
    SetActiveScreen(m_modeScreen);
    SetActiveSubScreen(m_modeDetailsScreen);
}

// Resets no spinner or radio button itself.
void QLHeadToHeadMenu::Open() {
    m_state = kOpen;
    ShowModeScreen();
}

// Copies the match's figures into the members the texts point to, then shows the screen for the
// code. A code that fits neither the table nor kModeScreen still refreshes the figures but leaves
// the active screen as it is.
void QLHeadToHeadMenu::PostGameMenu(int code) {
    // With no profile or no data the earlier names and figures stay.
    if (QLHeadToHeadData* data = m_profile ? m_profile->GetHeadToHeadData() : nullptr) {
        m_player1Name = data->m_player1Name;
        m_player2Name = data->m_player2Name;
        // Set between turns as well, though just the results screens show it.
        m_winnerName = data->m_player1Winner ? data->m_player1Name : data->m_player2Name;
        m_player1Lives = data->m_player1Lives;
        m_player2Lives = data->m_player2Lives;
        m_player1Time = data->m_player1Time;
        m_player2Time = data->m_player2Time;
    }
    // The position in this table is the code: 0 is a right entry by player 1, 3 a Sprint mistake
    // by player 2, 7 the end of a Marathon. Inserting or moving an entry changes what the caller's
    // codes mean.
    TUIScreen* const screens[] = {m_player1CorrectScreen,       m_player2CorrectScreen,
                                  m_player1SprintErrorScreen,   m_player2SprintErrorScreen,
                                  m_player1MarathonErrorScreen, m_player2MarathonErrorScreen,
                                  m_sprintGameOverScreen,       m_marathonGameOverScreen};
    // The limit comes from the table's own size, so it follows when entries are added. kModeScreen
    // has its turn only if its value lies outside that range.
    if (code >= 0 && code < (int)(sizeof screens / sizeof screens[0])) {
        SetActiveScreen(screens[code]);
        SetActiveSubScreen(nullptr);
    } else if (code == kModeScreen) {
        ShowModeScreen();
    }
}

// The box is drawn first so that the texts and buttons come out on top of it.
void QLHeadToHeadMenu::Render() {
    if (m_activeScreen == m_modeScreen && m_boxSprite.Get()) m_boxSprite->Render();
    TUI::Render();
}

// Returns the ticked puzzle types as bits, or 0 when none is ticked. With the first and third rows
// ticked the result is QL_PUZZLE_CROSSWORD | QL_PUZZLE_SUDOKU.
int QLHeadToHeadMenu::TypeMask(TUIScreen* screen) {
    int mask = 0, place = 0;
    for (int i = 0; i < screen->m_componentList.Size(); ++i) {
        TUIComponent* component = screen->m_componentList(i);
        // Texts, spinners and buttons are skipped without counting, so place stays the row number
        // among the radio buttons.
        if (component->m_type != TUI_COMPONENT_TYPE_RADIO_BUTTON) continue;
        // The bound keeps place inside s_radioTypes, which has four entries.
        if (place < 4 && static_cast<TUIRadioButton*>(component)->m_bOn) mask |= s_radioTypes[place];
        ++place;
    }
    return mask;
}

// Reads the settings off the set-up screen and announces the match. With no type ticked it returns
// before anything has changed.
void QLHeadToHeadMenu::StartMatch(TUIScreen* screen) {
    const int mask = TypeMask(screen);
    if (mask == 0) return;
    m_state = kInGame;
    if (screen == m_sprintScreen) {
        // The index picks the value, so index 0 gives 3 lives, while the difficulty counts from 1.
        const int lives = s_livesList[m_sprintSpinner->m_index];
        const int difficulty = m_sprintDifficultySpinner->m_index + 1;
        lLogFmt("Head2Head with %d lives (spinner %d)\n", lives, m_sprintSpinner->m_index);
        NewSprintSignal(lives, mask, difficulty);
    } else {
        const int seconds = s_timeLimitList[m_marathonSpinner->m_index];
        const int difficulty = m_marathonDifficultySpinner->m_index + 1;
        lLogFmt("Head2Head with %d secs (spinner %d)\n", seconds, m_marathonSpinner->m_index);
        NewMarathonSignal((float)seconds, mask, difficulty);
    }
    // Comes after the new-match signal, so the settings have gone out before play is asked for.
    PlaySignal();
}

// The menu and set-up screens are told apart by screen, because they have back buttons known just
// by m_bBack. On the later screens the button's pointer is enough.
void QLHeadToHeadMenu::ButtonPressed(TUIScreen* screen, TUIButton* button) {
    PlayPressSound(button);
    if (screen == m_modeScreen) {
        if (button->m_bBack) {
            m_state = kClosed;
        } else if (button == m_modeSprintButton) {
            SetActiveScreen(m_sprintScreen);
            SetActiveSubScreen(m_sprintDetailsScreen);
        } else if (button == m_modeMarathonButton) {
            SetActiveScreen(m_marathonScreen);
            SetActiveSubScreen(m_marathonDetailsScreen);
        }
    } else if (screen == m_sprintScreen || screen == m_marathonScreen) {
        // Either Done button will do here; StartMatch learns the mode from the screen.
        if (button->m_bBack) ShowModeScreen();
        else if (button == m_sprintDoneButton || button == m_marathonDoneButton) StartMatch(screen);
    } else if (button == m_player1CorrectContinueButton || button == m_player1SprintErrorContinueButton) {
        // Nothing is exchanged here: the swap is logged, and PlaySignal lets play go on.
        lLogFmt("Swap %s -> %s\n", m_player1Name, m_player2Name);
        PlaySignal();
    } else if (button == m_player2CorrectContinueButton || button == m_player2SprintErrorContinueButton) {
        lLogFmt("Swap %s -> %s\n", m_player2Name, m_player1Name);
        PlaySignal();
    } else if (button == m_player1MarathonErrorContinueButton || button == m_player2MarathonErrorContinueButton) {
        PlaySignal();
    } else if (button == m_sprintGameOverContinueButton) {
        // The figures were already copied by PostGameMenu, so the results screen needs no further
        // preparation.
        SetActiveScreen(m_sprintResultsScreen);
        SetActiveSubScreen(nullptr);
    } else if (button == m_marathonGameOverContinueButton) {
        SetActiveScreen(m_marathonResultsScreen);
        SetActiveSubScreen(nullptr);
    } else if (button == m_sprintResultsContinueButton || button == m_marathonResultsContinueButton) {
        ShowModeScreen();
    }
}

// Runs when the selection moves, before any press. Back matches neither mode button, so the texts
// of the mode selected last remain.
void QLHeadToHeadMenu::ButtonSelected(TUIScreen* screen, TUIButton* button) {
    PlaySelectSound(button);
    if (screen != m_modeScreen) return;
    if (button == m_modeSprintButton) {
        m_modeString = lText::Text(TEXT_SPRINT);
        m_modeDetailsString = lText::Text(TEXT_SPRINT_DETAILS);
    } else if (button == m_modeMarathonButton) {
        m_modeString = lText::Text(TEXT_MARATHON);
        m_modeDetailsString = lText::Text(TEXT_MARATHON_DETAILS);
    }
}

// Works from m_bOn as it stands after the toggle. Unticking the last type brings the mask back to
// 0 and disables Done again.
void QLHeadToHeadMenu::RadioButtonPressed(TUIScreen* screen, TUIRadioButton* radio) {
    QLSound::PlaySoundEffect(radio->m_bOn ? QL_SFX_FE_TOGGLE_ON : QL_SFX_FE_TOGGLE_OFF);
    if (screen == m_sprintScreen) m_sprintDoneButton->m_bEnabled = TypeMask(screen) != 0;
    else if (screen == m_marathonScreen) m_marathonDoneButton->m_bEnabled = TypeMask(screen) != 0;
}

// A sound is enough here, since StartMatch reads the spinner's index when Done is pressed.
void QLHeadToHeadMenu::SpinnerPressed(TUIScreen*, TUISpinner*) { QLSound::PlaySoundEffect(QL_SFX_FE_RIGHT_ARROW); }

void QLHeadToHeadMenu::RadioButtonSelected(TUIScreen*, TUIRadioButton*) {
    QLSound::PlaySoundEffect(QL_SFX_FE_CHANGE_SELECTION);
}

void QLHeadToHeadMenu::SpinnerSelected(TUIScreen*, TUISpinner*) {
    QLSound::PlaySoundEffect(QL_SFX_FE_CHANGE_SELECTION);
}

} // namespace Tarko_lib
