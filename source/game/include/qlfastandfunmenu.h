// The menu of Fast and Fun: the difficulty choice with its locks, a confirm screen with the best
// run, the screens after each puzzle (puzzle complete and game over, each with an unlocked
// variant for the moment a record reaches 15) and the question before a run is ended.
//
// It starts runs and puzzles through two signals and reads the profile's records and its run
// clock (m_hackTimer). Its texts hold pointers to the members below, so they show the values of
// the moment they are drawn; Update only refreshes those values and picks a few text variants.
#pragma once
#include "framework/lsigslot.h"
#include "qlmode.h"

namespace Tarko_lib {

class QLProfile;

class QLFastAndFunMenu : public QLModeMenu {
public:
    // A best run of this many at one difficulty opens the next.
    static constexpr int kUnlockRun = 15;

    // Builds the screens (closed) for the profile's records.
    explicit QLFastAndFunMenu(QLProfile* profile);

    void SetProfile(QLProfile* profile) { m_profile = profile; }
    void Build() override;
    // Open, on the difficulty screen with its locks.
    void Open();
    // The values shown for m_difficulty: best run, difficulty names, run clock, puzzle counts.
    void Update();
    // After every puzzle of a run: puzzle complete (won) or game over, in the unlocked variant
    // when the chosen difficulty's record has just gone from 14 to 15 (not at pro).
    void PostGameMenu(bool won);

    void ButtonPressed(TUIScreen* screen, TUIButton* button) override;
    void ButtonSelected(TUIScreen* screen, TUIButton* button) override;
    void RadioButtonPressed(TUIScreen*, TUIRadioButton*) override {}
    void SpinnerPressed(TUIScreen*, TUISpinner*) override {}
    void RadioButtonSelected(TUIScreen*, TUIRadioButton*) override {}
    void SpinnerSelected(TUIScreen*, TUISpinner*) override {}

    lSignal0<> NewGameSignal;  // a run starts
    lSignal1<int> PlaySignal;  // the next puzzle, at m_difficulty

    TUIScreen* m_difficultyScreen = nullptr;
    TUIScreen* m_difficultySubScreen = nullptr;
    TUIButton* m_difficultyBeginnerButton = nullptr;
    TUIButton* m_difficultyIntermediateButton = nullptr;
    TUIButton* m_difficultyProButton = nullptr;
    TUIScreen* m_confirmScreen = nullptr;
    TUIScreen* m_confirmSubScreen = nullptr;
    TUIButton* m_confirmPlayButton = nullptr;
    TUIScreen* m_puzzleCompleteScreen = nullptr;
    TUIButton* m_completePlayButton = nullptr;
    TUIButton* m_endChallengeButton = nullptr;
    TUIScreen* m_puzzleCompleteUnlockedScreen = nullptr;
    TUIButton* m_completeUnlockedPlayButton = nullptr;
    TUIButton* m_endChallengeUnlockedButton = nullptr;
    TUIScreen* m_gameOverScreen = nullptr;
    TUIButton* m_gameOverContinueButton = nullptr;
    TUIScreen* m_gameOverUnlockedScreen = nullptr;
    TUIButton* m_gameOverUnlockedContinueButton = nullptr;
    TUIScreen* m_subPuzzleCompleteScreen = nullptr;  // the run clock beside the puzzle-complete screens
    TUIScreen* m_quitComfirmScreen = nullptr;
    TUIButton* m_yes = nullptr;
    TUIButton* m_no = nullptr;
    TUIText* m_needText = nullptr;  // what the next difficulty needs, on the confirm screen
    TUIText* m_subNeedText = nullptr;
    TUIText* m_completeText = nullptr;
    TUIText* m_gameOverText = nullptr;
    TUIText* m_bestScore = nullptr;
    TUIText* m_subBestScore = nullptr;
    TUIText* m_infoText = nullptr;  // the unlock hint on the difficulty screen

    int m_difficulty = 0;     // 0 beginner, 1 intermediate, 2 pro
    int m_currentPuzzle = 0;  // puzzles solved in the run
    int m_nextPuzzle = 1;     // the number of the next puzzle
    char m_timeRemaining[32] = {};
    const char* m_nextDifficultyString = "";
    const char* m_currentDifficultyString = "";
    // The three records as the previous PostGameMenu saw them; -1 after Build.
    int m_lastMostBeginnerPuzzlesComplete = -1;
    int m_lastMostIntermediatePuzzlesComplete = -1;
    int m_lastMostProPuzzlesComplete = -1;
    int m_best = 0;  // the chosen difficulty's record
    QLProfile* m_profile = nullptr;
    TUIScreen* m_prevScreen = nullptr;  // the puzzle-complete screen the end-run question came from

private:
    // The intermediate and pro buttons by the records; the unlock hint while pro is locked.
    void ApplyLocks();
    void ShowDifficulty();
};

} // namespace Tarko_lib
