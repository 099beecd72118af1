// The Tournament's menu: whether to resume or start anew, the difficulty, the grid of the twenty
// puzzles with the selected one's details and the play and pass buttons, the results after each
// puzzle, the end of a tournament (all solved, some passed, no passes left) with the total score
// and its rank, and the unlocking of the next difficulty.
//
// It reads and writes the profile's tournament record and asks the Tournament to act through its
// three signals. The details beside the grid follow the pointer: resting on a grid button shows
// that puzzle's (a preview), and each Tick first goes back to the puzzle last pressed, after which
// the toolkit previews the button under the pointer again. At the end of a tournament the music
// fades out, a rating jingle for the total plays, and the music fades back in from the first
// screen after the score.
#pragma once
#include "framework/lsigslot.h"
#include "framework/lsprite.h"
#include "qlmode.h"
#include "tarko/containers/lsharedptr.h"

struct QLTournamentData;

namespace Tarko_lib {

class QLProfile;

class QLTournamentMenu : public QLModeMenu {
public:
    static constexpr int kNumSlots = 20;
    // Slot statuses.
    static constexpr int kLocked = 0;
    static constexpr int kOpenSlot = 1;
    static constexpr int kFailed = 2;
    static constexpr int kPassed = 3;
    static constexpr int kCompleted = 4;
    static constexpr int kPerfect = 5;  // solved within the target time at the first attempt

    // Builds the screens (closed) over the profile's record.
    explicit QLTournamentMenu(QLProfile* profile);

    void SetProfile(QLProfile* profile) { m_profile = profile; }
    void Build() override;
    // Open, on the difficulty screen before a tournament's first puzzle, else on the resume one.
    void Open();
    // Every shown value again from the record; the grid buttons a player may press enabled.
    void Update();
    // The results of the slot just played (the record's current slot), open again.
    void PostGameMenu();

    // The play and pass buttons for the selection, back to the puzzle last pressed after a
    // preview, the music's fade; then the toolkit's tick.
    void Tick(float delta) override;
    // The information box under the selection screen, the screen, the grid's marks, the pointer.
    void Render() override;
    void ButtonPressed(TUIScreen* screen, TUIButton* button) override;
    void ButtonSelected(TUIScreen* screen, TUIButton* button) override;
    void RadioButtonPressed(TUIScreen*, TUIRadioButton*) override {}
    void SpinnerPressed(TUIScreen*, TUISpinner*) override {}
    void RadioButtonSelected(TUIScreen*, TUIRadioButton*) override {}
    void SpinnerSelected(TUIScreen*, TUISpinner*) override {}

    // A mark of the grid: a solved slot's tick or a passed slot's exclamation mark, where it is
    // drawn (pixels) and its tint.
    struct GridMark {
        int slot;
        bool tick;  // else the exclamation mark
        float x, y;
        u32 colour;
    };
    // The marks the grid shows for the record now, in drawing order; answers how many.
    int GridMarks(GridMark (&marks)[kNumSlots]) const;

    // The name of a slot status (0-5) and of a type flag, "unknown ..." for any other value.
    static const char* StatusName(int status);
    static const char* TypeName(int typeFlag);
    // The rank's text id for a total, and the rating jingle (an effect id, -1 for none).
    static int RankTextId(int total);
    static int JingleFor(int total);

    lSignal1<int> NewTournamentSignal;  // difficulty 0-2
    lSignal1<int> StartPuzzleSignal;    // slot 0-19
    lSignal1<int> PassPuzzleSignal;     // slot 0-19

    TUIScreen* m_resumeScreen = nullptr;
    TUIButton* m_resumeButton = nullptr;
    TUIButton* m_startNewButton = nullptr;
    TUIScreen* m_difficultyScreen = nullptr;
    TUIButton* m_beginnerButton = nullptr;
    TUIButton* m_intermediateButton = nullptr;
    TUIButton* m_proButton = nullptr;
    TUIScreen* m_selectScreen = nullptr;
    TUIButton* m_buttonList[kNumSlots] = {};
    TUIButton* m_confirmPlayButton = nullptr;
    TUIButton* m_confirmPassButton = nullptr;
    TUIScreen* m_resultsScreen = nullptr;
    TUIButton* m_resultsContinueButton = nullptr;
    TUIScreen* m_puzzleCompleteScreen = nullptr;  // sub-screens of the results
    TUIScreen* m_puzzleFailedScreen = nullptr;
    TUIScreen* m_completeWithPassesScreen = nullptr;
    TUIButton* m_completeAllButton = nullptr;
    TUIButton* m_completeWithPassesContinueButton = nullptr;
    TUIScreen* m_noMorePassesScreen = nullptr;
    TUIButton* m_noMorePassesContinueButton = nullptr;
    TUIButton* m_noMorePassesEndButton = nullptr;
    TUIScreen* m_scoreScreen = nullptr;
    TUIButton* m_scoreContinueButton = nullptr;
    TUIScreen* m_failedScreen = nullptr;
    TUIButton* m_failedContinueButton = nullptr;
    TUIScreen* m_successScreen = nullptr;
    TUIButton* m_successPlayNowButton = nullptr;
    TUIButton* m_successPlayLaterButton = nullptr;
    TUIScreen* m_successSubScreen = nullptr;
    TUIScreen* m_allCompleteSubScreen = nullptr;
    TUIScreen* m_allCompleteScreen = nullptr;
    TUIButton* m_allCompleteContinueButton = nullptr;
    TUIScreen* m_playAgainScreen = nullptr;
    TUIButton* m_playAgainButton = nullptr;
    TUIButton* m_playLaterButton = nullptr;

    char m_difficultyString[64] = {};
    char m_completedDifficulty[256] = {};
    int m_passes = 0;
    int m_passesUsed = 0;
    int m_puzzleNumber = 1;          // the selected puzzle, 1-20
    int m_lastPuzzleNumber = -1;     // the selection a preview goes back to; -1 none
    int m_completePuzzleNumber = -1;  // the puzzle just played, 1-20; -1 none
    TUIButton* m_lastPuzzleButton = nullptr;  // the grid button last pressed
    int m_timeLimit = 0;  // whole seconds
    int m_timeTaken = 0;
    char m_timeLimitString[32] = {};  // "mm:ss"
    char m_completeTimeLimitString[32] = {};
    char m_timeTakenString[32] = {};
    char m_completeTimeTakenString[32] = {};
    char m_puzzleTypeString[64] = {};
    char m_completePuzzleTypeString[64] = {};
    char m_puzzleStatusString[64] = {};
    char m_completePuzzleStatusString[64] = {};
    int m_score = 0;  // the tournament's total
    char m_rankString[64] = {};
    QLProfile* m_profile = nullptr;
    float m_fadeMusicTimer = 0.0f;  // 0 idle; counting 1 down to 0 fades out, -1 up to 0 fades in
    lSharedPtr<lSprite> m_tickSprite, m_exclamationSprite, m_boxSprite;

private:
    QLTournamentData* Record() const;
    // The screen with no sub-screen, or with the one given.
    void Show(TUIScreen* screen, TUIScreen* subScreen = nullptr);
    // The selection screen showing puzzle `number`, its button highlighted; nothing to go back to.
    void Select(int number);
    // After the results, a pass or a resume: the end screens when every slot is done, the
    // no-more-passes screen when every pass is used, else the selection screen.
    void FinishCheck();
    // The record's unlock after a won tournament (the next difficulty), saved, and the next
    // tournament drawn.
    void UnlockAndDrawNext();
    void TickMusicFade(float delta);
    // The grid button of a slot, null outside 0-19.
    TUIButton* GridButton(int slot) const;
    int GridIndexOf(const TUIButton* button) const;

    const TUIButton* m_selectedButton = nullptr;  // the button ButtonSelected saw last
};

} // namespace Tarko_lib
