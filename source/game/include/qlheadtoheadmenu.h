// The menu of Head to Head: the choice of a match (Sprint, with lives, or Marathon, with a clock
// each) with its difficulty, its lives or time limit and the puzzle types to play; the screens
// between turns (whose turn it is after a right entry or a mistake); and the end of a match
// (game over, then the results with the winner's name).
//
// The set-up screens each have their own four type radio buttons (Crossword, Fitword, Sudoku,
// Wordsearch, in that order), and a done button enabled while one of them is on. The names,
// lives, times and winner come from the profile's QLHeadToHeadData, which the mode keeps; the
// texts hold pointers to the members below, so they show the values of the moment.
#pragma once
#include "framework/lsigslot.h"
#include "framework/lsprite.h"
#include "qlmode.h"
#include "tarko/containers/lsharedptr.h"

namespace Tarko_lib {

class QLProfile;

class QLHeadToHeadMenu : public QLModeMenu {
public:
    // PostGameMenu's codes: what just happened and who plays next.
    enum Code {
        kPlayer1Right = 0,     // player 2 to play
        kPlayer2Right = 1,     // player 1 to play
        kPlayer1LostLife = 2,  // player 2 to play
        kPlayer2LostLife = 3,  // player 1 to play
        kPlayer1Penalty = 4,   // Marathon: player 1 plays on
        kPlayer2Penalty = 5,
        kSprintOver = 6,
        kMarathonOver = 7,
        kModeScreen = 8,  // the match is over without results
    };
    static constexpr int kNumLives = 5;
    static constexpr int kNumTimeLimits = 5;
    static const int s_livesList[kNumLives];
    static const int s_timeLimitList[kNumTimeLimits];  // seconds
    // The type flag of each radio button of a set-up screen, in the order they stand.
    static const int s_radioTypes[4];

    // Builds the screens (closed).
    explicit QLHeadToHeadMenu(QLProfile* profile);
    ~QLHeadToHeadMenu() override;

    void SetProfile(QLProfile* profile) { m_profile = profile; }
    void Build() override;
    // Open, on the match choice with its description.
    void Open();
    // The screen of a code, with the names and numbers of the profile's match data; another
    // code only refreshes those. The state is not changed.
    void PostGameMenu(int code);

    // The box behind the description on the match choice, then the toolkit.
    void Render() override;
    void ButtonPressed(TUIScreen* screen, TUIButton* button) override;
    void ButtonSelected(TUIScreen* screen, TUIButton* button) override;
    void RadioButtonPressed(TUIScreen* screen, TUIRadioButton* radio) override;
    void SpinnerPressed(TUIScreen* screen, TUISpinner* spinner) override;
    void RadioButtonSelected(TUIScreen* screen, TUIRadioButton* radio) override;
    void SpinnerSelected(TUIScreen* screen, TUISpinner* spinner) override;

    // The mask of the type radio buttons that are on, of a set-up screen.
    static int TypeMask(TUIScreen* screen);

    lSignal3<int, int, int> NewSprintSignal;      // lives, type mask, bank difficulty
    lSignal3<float, int, int> NewMarathonSignal;  // time limit, type mask, bank difficulty
    lSignal0<> PlaySignal;                        // start the match, or go on after a turn screen

    TUIScreen* m_modeScreen = nullptr;
    TUIScreen* m_modeDetailsScreen = nullptr;
    TUIButton* m_modeSprintButton = nullptr;
    TUIButton* m_modeMarathonButton = nullptr;
    TUIScreen* m_sprintScreen = nullptr;
    TUIScreen* m_sprintDetailsScreen = nullptr;
    TUISpinner* m_sprintSpinner = nullptr;
    TUISpinner* m_sprintDifficultySpinner = nullptr;
    TUIButton* m_sprintDoneButton = nullptr;
    TUIScreen* m_marathonScreen = nullptr;
    TUIScreen* m_marathonDetailsScreen = nullptr;
    TUISpinner* m_marathonSpinner = nullptr;
    TUISpinner* m_marathonDifficultySpinner = nullptr;
    TUIButton* m_marathonDoneButton = nullptr;
    TUIScreen* m_player1CorrectScreen = nullptr;
    TUIButton* m_player1CorrectContinueButton = nullptr;
    TUIScreen* m_player2CorrectScreen = nullptr;
    TUIButton* m_player2CorrectContinueButton = nullptr;
    TUIScreen* m_player1SprintErrorScreen = nullptr;
    TUIButton* m_player1SprintErrorContinueButton = nullptr;
    TUIScreen* m_player2SprintErrorScreen = nullptr;
    TUIButton* m_player2SprintErrorContinueButton = nullptr;
    TUIScreen* m_player1MarathonErrorScreen = nullptr;
    TUIButton* m_player1MarathonErrorContinueButton = nullptr;
    TUIScreen* m_player2MarathonErrorScreen = nullptr;
    TUIButton* m_player2MarathonErrorContinueButton = nullptr;
    TUIScreen* m_sprintGameOverScreen = nullptr;
    TUIButton* m_sprintGameOverContinueButton = nullptr;
    TUIScreen* m_marathonGameOverScreen = nullptr;
    TUIButton* m_marathonGameOverContinueButton = nullptr;
    TUIScreen* m_sprintResultsScreen = nullptr;
    TUIButton* m_sprintResultsContinueButton = nullptr;
    TUIScreen* m_marathonResultsScreen = nullptr;
    TUIButton* m_marathonResultsContinueButton = nullptr;

    // The name and description of the highlighted match kind.
    const char* m_modeString = "";
    const char* m_modeDetailsString = "";
    QLProfile* m_profile = nullptr;
    const char* m_player1Name = "";
    const char* m_player2Name = "";
    const char* m_winnerName = "";
    int m_player1Lives = 0;
    int m_player2Lives = 0;
    int m_player1Time = 0;  // whole seconds left
    int m_player2Time = 0;
    lSharedPtr<lSprite> m_boxSprite;  // behind the description on the match choice

private:
    void ShowModeScreen();
    // The done button of a set-up screen: a match of its kind over the types ticked on it.
    void StartMatch(TUIScreen* screen);
};

} // namespace Tarko_lib
