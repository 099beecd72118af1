/*
 * Builds and runs the screens around a run of puzzles: choice of difficulty, confirmation, the
 * result after each puzzle and the question before ending a run. Build creates the screens once
 * with texts tied to member variables, and Update refills those members from the profile's
 * records. ButtonPressed moves between screens and raises NewGameSignal and PlaySignal, which
 * start the play; PostGameMenu is the way back in when a puzzle ends. The profile's counters must
 * be up to date before PostGameMenu is called, since it only reads them.
 */
#include "qlfastandfunmenu.h"

#include "framework/ltext.h"
#include "qlprofile.h"
#include "qlsound.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

namespace {

// Ids handed to lText::Text, so each number must match its entry in the text table. The _NAME
// entries are put into other sentences as a parameter, while the plain difficulty entries label
// buttons. The ONE entries are the wording for a count of exactly one.
enum TextId {
    TEXT_YES = 13,
    TEXT_NO = 14,
    TEXT_PLAY = 19,
    TEXT_BACK = 20,
    TEXT_CONTINUE = 24,
    TEXT_CONGRATULATIONS = 26,
    TEXT_GAME_OVER = 27,
    TEXT_CHOOSE_DIFFICULTY = 36,
    TEXT_BEGINNER_NAME = 37,
    TEXT_BEGINNER = 38,
    TEXT_INTERMEDIATE_NAME = 39,
    TEXT_INTERMEDIATE = 40,
    TEXT_PRO_NAME = 41,
    TEXT_PRO = 42,
    TEXT_MODE_NAME = 50,
    TEXT_DESCRIPTION = 263,
    TEXT_TIME_LEFT = 290,
    TEXT_WELL_DONE = 380,
    TEXT_UNLOCK_HINT = 452,
    TEXT_READY = 453,
    TEXT_SOLVED_SO_FAR = 456,
    TEXT_ONE_SOLVED_SO_FAR = 457,
    TEXT_PLAY_PUZZLE = 459,
    TEXT_RUN_SOLVED = 465,
    TEXT_RUN_ONE_SOLVED = 466,
    TEXT_UNLOCKED = 467,
    TEXT_NEED = 468,
    TEXT_BEST_RUN = 469,
    TEXT_BEST_RUN_ONE = 470,
    TEXT_END_RUN = 532,
    TEXT_GAME_WILL_END = 533,
    TEXT_ARE_YOU_SURE = 534,
};

// The pro difficulty unlocks nothing.
constexpr const char* kNoNextDifficulty = "unknown difficulty";

} // namespace

// Build does not read the profile, so a null one is accepted here; the methods that need the
// records test for it.
QLFastAndFunMenu::QLFastAndFunMenu(QLProfile* profile) : m_profile(profile) { Build(); }

// Creates every screen and resets the menu's state. The widgets that later code changes or
// compares are kept in members, so ButtonPressed can identify a button by its pointer.
void QLFastAndFunMenu::Build() {
    m_languageBuilt = QLProfileManager::GetLanguageUpdateID();
    const auto text = [](int id) { return TUIString(lText::Text(id)); };
    // These two helpers pass the address of a member, not its value. Update changes m_nextPuzzle
    // without setting the play buttons' texts again, so the members must stay in place as long as
    // the texts do.
    const auto withInt = [](int id, int* value) { return TUIString(lText::Text(id), TUIStringParam(value)); };
    const auto withName = [](int id, const char** name) { return TUIString(lText::Text(id), TUIStringParam(name)); };
    constexpr bool kTitle = true;

    m_difficultyScreen = AddScreen();
    AddText(m_difficultyScreen, text(TEXT_CHOOSE_DIFFICULTY), 0.5f, 0.05f, kTitle, false);
    m_infoText = AddText(m_difficultyScreen, text(TEXT_UNLOCK_HINT), 0.5f, 0.20f, false, false);
    m_difficultyBeginnerButton = AddButton(m_difficultyScreen, text(TEXT_BEGINNER), 0.5f, 0.50f, false, 256);
    m_difficultyIntermediateButton = AddButton(m_difficultyScreen, text(TEXT_INTERMEDIATE), 0.5f, 0.60f, false, 256);
    m_difficultyProButton = AddButton(m_difficultyScreen, text(TEXT_PRO), 0.5f, 0.70f, false, 256);
    // The pointer is not kept, because ButtonPressed recognises a Back button by its m_bBack flag.
    AddButton(m_difficultyScreen, text(TEXT_BACK), TUI_POS_NEAR, TUI_POS_FAR, true, -1);

    m_difficultySubScreen = AddScreen();
    AddText(m_difficultySubScreen, text(TEXT_MODE_NAME), 0.5f, 0.05f, kTitle, false);
    AddText(m_difficultySubScreen, text(TEXT_DESCRIPTION), 0.5f, 0.16f, false, false);

    // Shared by the confirm screen and its sub screen. Update replaces both copies together, as
    // the wording depends on the count.
    const TUIString best(lText::Text(TEXT_BEST_RUN), TUIStringParam(&m_currentDifficultyString),
                         TUIStringParam(&m_best));
    m_confirmScreen = AddScreen();
    AddText(m_confirmScreen, text(TEXT_READY), 0.5f, 0.05f, kTitle, false);
    m_bestScore = AddText(m_confirmScreen, best, 0.5f, 0.25f, false, false);
    m_needText = AddText(m_confirmScreen, withName(TEXT_NEED, &m_nextDifficultyString), 0.5f, 0.50f, false, false);
    m_confirmPlayButton = AddButton(m_confirmScreen, text(TEXT_PLAY), 0.5f, 0.75f, false, 256);
    AddButton(m_confirmScreen, text(TEXT_BACK), TUI_POS_NEAR, TUI_POS_FAR, true, -1);

    m_confirmSubScreen = AddScreen();
    m_subBestScore = AddText(m_confirmSubScreen, best, 0.5f, 0.10f, false, false);
    m_subNeedText =
        AddText(m_confirmSubScreen, withName(TEXT_NEED, &m_nextDifficultyString), 0.5f, 0.57f, false, false);

    m_puzzleCompleteScreen = AddScreen();
    AddText(m_puzzleCompleteScreen, text(TEXT_WELL_DONE), 0.5f, 0.05f, kTitle, false);
    m_completeText =
        AddText(m_puzzleCompleteScreen, withInt(TEXT_ONE_SOLVED_SO_FAR, &m_currentPuzzle), 0.5f, 0.20f, false, false);
    m_completePlayButton =
        AddButton(m_puzzleCompleteScreen, withInt(TEXT_PLAY_PUZZLE, &m_nextPuzzle), 0.5f, 0.60f, false, 256);
    m_endChallengeButton = AddButton(m_puzzleCompleteScreen, text(TEXT_END_RUN), 0.5f, 0.80f, false, 256);

    m_subPuzzleCompleteScreen = AddScreen();
    // Shows the m_timeRemaining buffer, which Update formats anew, so this text never has to be
    // replaced.
    AddText(m_subPuzzleCompleteScreen, TUIString("%s", TUIStringParam(m_timeRemaining)), 0.5f, 0.5f, kTitle, false);

    m_puzzleCompleteUnlockedScreen = AddScreen();
    AddText(m_puzzleCompleteUnlockedScreen, text(TEXT_CONGRATULATIONS), 0.5f, 0.05f, kTitle, false);
    AddText(m_puzzleCompleteUnlockedScreen, withInt(TEXT_SOLVED_SO_FAR, &m_currentPuzzle), 0.5f, 0.20f, false, false);
    AddText(m_puzzleCompleteUnlockedScreen, withName(TEXT_UNLOCKED, &m_nextDifficultyString), 0.5f, 0.35f, false,
            false);
    m_completeUnlockedPlayButton =
        AddButton(m_puzzleCompleteUnlockedScreen, withInt(TEXT_PLAY_PUZZLE, &m_nextPuzzle), 0.5f, 0.60f, false, 256);
    m_endChallengeUnlockedButton =
        AddButton(m_puzzleCompleteUnlockedScreen, text(TEXT_END_RUN), 0.5f, 0.80f, false, 256);

    m_gameOverScreen = AddScreen();
    AddText(m_gameOverScreen, text(TEXT_GAME_OVER), 0.5f, 0.05f, kTitle, false);
    m_gameOverText = AddText(m_gameOverScreen, withInt(TEXT_RUN_SOLVED, &m_currentPuzzle), 0.5f, 0.20f, false, false);
    m_gameOverContinueButton = AddButton(m_gameOverScreen, text(TEXT_CONTINUE), 0.5f, 0.60f, false, 256);

    m_gameOverUnlockedScreen = AddScreen();
    AddText(m_gameOverUnlockedScreen, text(TEXT_GAME_OVER), 0.5f, 0.05f, kTitle, false);
    AddText(m_gameOverUnlockedScreen, text(TEXT_CONGRATULATIONS), 0.5f, 0.20f, false, false);
    AddText(m_gameOverUnlockedScreen, withInt(TEXT_RUN_SOLVED, &m_currentPuzzle), 0.5f, 0.25f, false, false);
    AddText(m_gameOverUnlockedScreen, withName(TEXT_UNLOCKED, &m_nextDifficultyString), 0.5f, 0.40f, false, false);
    m_gameOverUnlockedContinueButton =
        AddButton(m_gameOverUnlockedScreen, text(TEXT_CONTINUE), 0.5f, 0.60f, false, 256);

    m_quitComfirmScreen = AddScreen();
    AddText(m_quitComfirmScreen, text(TEXT_GAME_WILL_END), 0.5f, 0.05f, kTitle, false);
    AddText(m_quitComfirmScreen, text(TEXT_ARE_YOU_SURE), 0.5f, 0.20f, false, false);
    m_yes = AddButton(m_quitComfirmScreen, text(TEXT_YES), 0.5f, 0.60f, false, 256);
    m_no = AddButton(m_quitComfirmScreen, text(TEXT_NO), 0.5f, 0.80f, false, 256);

    m_difficulty = 0;
    m_currentPuzzle = 0;
    m_nextPuzzle = 1;
    m_nextDifficultyString = lText::Text(TEXT_INTERMEDIATE_NAME);
    m_currentDifficultyString = lText::Text(TEXT_BEGINNER_NAME);
    m_best = 0;
    m_state = kClosed;
    // -1 means no record seen yet. It cannot equal kUnlockRun - 1, so the first PostGameMenu after
    // a build announces no unlock, even for a profile whose record already stands at kUnlockRun.
    m_lastMostBeginnerPuzzlesComplete = -1;
    m_lastMostIntermediatePuzzlesComplete = -1;
    m_lastMostProPuzzlesComplete = -1;
    m_prevScreen = nullptr;
}

// Each difficulty opens on the record of the one below it: a beginner record of kUnlockRun enables
// intermediate, and an intermediate one enables pro. Without a profile only beginner is enabled.
// Call it before showing the difficulty screen again, as the run just played may have raised a
// record.
void QLFastAndFunMenu::ApplyLocks() {
    const QLFastAndFunData* records = m_profile ? m_profile->GetFastAndFunData() : nullptr;
    const bool intermediate = records && records->m_mostBeginnerPuzzlesComplete >= kUnlockRun;
    const bool pro = records && records->m_mostIntermediatePuzzlesComplete >= kUnlockRun;
    m_difficultyBeginnerButton->m_bEnabled = true;
    m_difficultyIntermediateButton->m_bEnabled = intermediate;
    m_difficultyProButton->m_bEnabled = pro;
    // The hint stands while anything is left to unlock (it may be another profile's menu now).
    m_infoText->m_bVisible = !pro;
}

void QLFastAndFunMenu::ShowDifficulty() {
    SetActiveScreen(m_difficultyScreen);
    SetActiveSubScreen(m_difficultySubScreen);
}

void QLFastAndFunMenu::Open() {
    m_state = kOpen;
    ApplyLocks();
    ShowDifficulty();
}

// Copies the profile's records and counters into the members that the texts show, and picks
// singular or plural wording. It relies on m_difficulty, so that must be set first.
void QLFastAndFunMenu::Update() {
    // Shown again first, because an earlier call for another difficulty may have hidden them.
    m_needText->m_bVisible = true;
    m_subNeedText->m_bVisible = true;
    const QLFastAndFunData* records = m_profile ? m_profile->GetFastAndFunData() : nullptr;
    bool hideNeed = false;
    // Without a profile the switch takes the default branch, so records is not dereferenced in the
    // cases.
    switch (records ? m_difficulty : -1) {
        case 0:
            m_best = records->m_mostBeginnerPuzzlesComplete;
            m_nextDifficultyString = lText::Text(TEXT_INTERMEDIATE_NAME);
            m_currentDifficultyString = lText::Text(TEXT_BEGINNER_NAME);
            hideNeed = m_best >= kUnlockRun;
            break;
        case 1:
            m_best = records->m_mostIntermediatePuzzlesComplete;
            m_nextDifficultyString = lText::Text(TEXT_PRO_NAME);
            m_currentDifficultyString = lText::Text(TEXT_INTERMEDIATE_NAME);
            hideNeed = m_best >= kUnlockRun;
            break;
        case 2:
            m_best = records->m_mostProPuzzlesComplete;
            // Only fills the pointer: the need texts are hidden for this difficulty, and
            // PostGameMenu shows no unlock screen for it.
            m_nextDifficultyString = kNoNextDifficulty;
            m_currentDifficultyString = lText::Text(TEXT_PRO_NAME);
            hideNeed = true;
            break;
        default: m_best = -1; break;
    }
    if (hideNeed) {
        m_needText->m_bVisible = false;
        m_subNeedText->m_bVisible = false;
    }
    const TUIString best(lText::Text(m_best == 1 ? TEXT_BEST_RUN_ONE : TEXT_BEST_RUN),
                         TUIStringParam(&m_currentDifficultyString), TUIStringParam(&m_best));
    m_bestScore->m_text = best;
    m_subBestScore->m_text = best;

    int seconds = 0, minutes = 0, hours = 0;
    // The cast drops the fraction, so 855.7 s left is shown as 00:14:15.
    SplitTime(m_profile ? (int)m_profile->m_hackTimer : 0, &seconds, &minutes, &hours);
    lPlatform_snprintf(m_timeRemaining, sizeof m_timeRemaining, "%s: %02d:%02d:%02d", lText::Text(TEXT_TIME_LEFT),
                       hours, minutes, seconds);

    // The index counts from zero: after solving index 2 the texts say 3 solved and offer puzzle 4.
    // After a loss the mode has already stepped the index back, so the same sum gives the puzzles
    // really solved. With no profile, -1 gives 0 solved and puzzle 1 next.
    const int current = records ? records->m_currentPuzzle : -1;
    m_currentPuzzle = current + 1;
    m_nextPuzzle = current + 2;
    m_completeText->m_text = TUIString(lText::Text(m_currentPuzzle == 1 ? TEXT_ONE_SOLVED_SO_FAR : TEXT_SOLVED_SO_FAR),
                                       TUIStringParam(&m_currentPuzzle));
    // The wording for one takes no parameter, so the whole text is replaced, not just the number.
    m_gameOverText->m_text = m_currentPuzzle == 1
                                 ? TUIString(lText::Text(TEXT_RUN_ONE_SOLVED))
                                 : TUIString(lText::Text(TEXT_RUN_SOLVED), TUIStringParam(&m_currentPuzzle));
    lLogFmt("Current puzzle %d\n", m_currentPuzzle);
}

// Chooses the result screen and sound for a puzzle that has ended. An unlock is found by comparing
// the record with the one seen at the previous call, so this must run after each puzzle and after
// the record has been raised.
void QLFastAndFunMenu::PostGameMenu(bool won) {
    const QLFastAndFunData* records = m_profile ? m_profile->GetFastAndFunData() : nullptr;
    bool unlockedNow = false;
    if (records) {
        // The record of the chosen difficulty has just reached 15.
        const int record[] = {records->m_mostBeginnerPuzzlesComplete, records->m_mostIntermediatePuzzlesComplete,
                              records->m_mostProPuzzlesComplete};
        const int last[] = {m_lastMostBeginnerPuzzlesComplete, m_lastMostIntermediatePuzzlesComplete,
                            m_lastMostProPuzzlesComplete};
        if (m_difficulty >= 0 && m_difficulty <= 2)
            unlockedNow = record[m_difficulty] == kUnlockRun && last[m_difficulty] == kUnlockRun - 1;
        // Remembered on wins and losses alike, so an unlock is announced once. With kUnlockRun at
        // 15, going from 14 to 15 shows it; at the next call the last value is 15 and the test
        // fails.
        m_lastMostBeginnerPuzzlesComplete = record[0];
        m_lastMostIntermediatePuzzlesComplete = record[1];
        m_lastMostProPuzzlesComplete = record[2];
    }
    // Reaching kUnlockRun on pro opens nothing further, so it gets the ordinary screen.
    const bool unlockScreen = unlockedNow && m_difficulty != 2;
    if (won) {
        QLSound::PlaySoundEffect(unlockScreen ? QL_SFX_GAME_RATING_GOOD : QL_SFX_GAME_RATING_AVERAGE);
        SetActiveScreen(unlockScreen ? m_puzzleCompleteUnlockedScreen : m_puzzleCompleteScreen);
        SetActiveSubScreen(m_subPuzzleCompleteScreen);
    } else {
        QLSound::PlaySoundEffect(unlockScreen ? QL_SFX_GAME_RATING_GOOD : QL_SFX_GAME_RATING_FAILED);
        SetActiveScreen(unlockScreen ? m_gameOverUnlockedScreen : m_gameOverScreen);
        SetActiveSubScreen(nullptr);
    }
    // Refreshes the texts of the screen just chosen, including the singular or plural count.
    Update();
}

// Handles a press according to the screen it came from. Buttons that match no case do nothing
// beyond the sound.
void QLFastAndFunMenu::ButtonPressed(TUIScreen* screen, TUIButton* button) {
    PlayPressSound(button);
    if (screen == m_difficultyScreen) {
        if (button->m_bBack) {
            m_state = kClosed;
            return;
        }
        // The position in this array becomes m_difficulty, so the order must stay beginner,
        // intermediate, pro to agree with the records and with the mode's time limits.
        const TUIButton* buttons[] = {m_difficultyBeginnerButton, m_difficultyIntermediateButton,
                                      m_difficultyProButton};
        for (int d = 0; d < 3; ++d) {
            if (button != buttons[d]) continue;
            m_difficulty = d;
            SetActiveScreen(m_confirmScreen);
            SetActiveSubScreen(m_confirmSubScreen);
            Update();
        }
    } else if (screen == m_confirmScreen) {
        if (button->m_bBack) {
            ShowDifficulty();
        } else if (button == m_confirmPlayButton) {
            // NewGameSignal goes first: it sets the puzzle index to -1 and clears the clocks, and
            // PlaySignal then raises the index to 0. The other way round, the puzzle just dealt
            // would be left at -1.
            NewGameSignal();
            PlaySignal(m_difficulty);
            m_state = kInGame;
        }
    } else if (screen == m_puzzleCompleteScreen || screen == m_puzzleCompleteUnlockedScreen) {
        if (button == m_completePlayButton || button == m_completeUnlockedPlayButton) {
            // No NewGameSignal here: the run goes on, so the index and the time used must be kept.
            PlaySignal(m_difficulty);
        } else if (button == m_endChallengeButton || button == m_endChallengeUnlockedButton) {
            // Two screens lead to this question, so the one in use is remembered for the answer
            // No.
            m_prevScreen = screen;
            SetActiveScreen(m_quitComfirmScreen);
            SetActiveSubScreen(nullptr);
        }
    } else if (screen == m_quitComfirmScreen) {
        if (button == m_yes) {
            // The solved puzzles were recorded and saved as each one ended, so leaving needs no
            // signal to the mode. The locks are worked out again because those wins may have
            // opened a difficulty.
            ApplyLocks();
            ShowDifficulty();
            m_state = kClosed;
        } else {
            // m_prevScreen is null after Build until a run's end has been asked for, hence the
            // fallback.
            SetActiveScreen(m_prevScreen ? m_prevScreen : m_puzzleCompleteScreen);
            SetActiveSubScreen(nullptr);
        }
    } else if (screen == m_gameOverScreen || screen == m_gameOverUnlockedScreen) {
        if (button == m_gameOverContinueButton || button == m_gameOverUnlockedContinueButton) {
            // Works out the locks before the difficulty screen returns, so a difficulty opened
            // during the lost run can be chosen at once.
            ApplyLocks();
            ShowDifficulty();
        }
    }
}

void QLFastAndFunMenu::ButtonSelected(TUIScreen*, TUIButton* button) { PlaySelectSound(button); }

} // namespace Tarko_lib
