// Quick Blast, sub-game 2 and game mode 1: a race against one clock. The player sets up a
// difficulty, a time limit of 5 to 30 minutes and the puzzle types in the menu; the run then
// plays puzzles of those types one after another, in a fixed rotation that goes on across runs
// (Sudoku, Fitword, Wordsearch, Crossword), while one run clock counts the limit down across
// them all. Each puzzle is scored as it ends and its points added to the run's score.
//
// The run clock is the time the puzzles have been played: the finished ones' and the running
// one's own clock, read every frame; a frame whose reading has not moved (a paused puzzle, one
// showing its intro) leaves the run clock where it stands. The time left reaches the puzzle
// screens, which show it, through the profile's m_hackTimer. The last 30 seconds tick once a
// second; the end of the time sounds once.
//
// A run ends when the clock runs out, when a puzzle fails, when the player ends it from the
// pause menu, or when the bank has no puzzle to give; its score then joins the profile's history
// of the last 50 runs, the save is written and the menu shows the results. A puzzle abandoned
// from the pause menu is scored as passed and the next one starts at the next frame.
#pragma once
#include "qlmode.h"
#include "qlsound.h"

namespace Tarko_lib {

class QLQuickBlastMenu;

class QLQuickBlast : public QLMode {
public:
    // Sounds of the run clock.
    static constexpr int kSoundTick = QL_SFX_GAME_TIMER_LIMIT_TICK;
    static constexpr int kSoundTimeUp = QL_SFX_GAME_TIMER_LIMIT_EXPIRED;

    QLQuickBlast();
    ~QLQuickBlast() override;

    void Init() override;
    void Deinit() override;
    // The menu rebuilt and open over the backdrop; the clocks and the run's score at zero (a run
    // that was never finished is not kept).
    void Activate() override;
    // The backdrop, the next puzzle when one is due, and the run clock.
    void Tick(float dt) override;
    // Nothing: the pause menu offers no quit in this mode.
    void QuitPuzzle() override {}

    // The pause menu's end of the run.
    void AbandonMode();
    // The pause menu is closing: the clock runs again.
    void UnPause();
    void OnGamePause() override;
    // Nothing is drawn in the frame between two puzzles.
    void RenderUI() override;

    // The menu's done: a new history.
    void OnNewGame();
    // The next puzzle of the rotation (the menu's play, and the frame after a puzzle ends).
    void OnPlay();
    // The end of a puzzle: 0 solved, 1 failed or the run ended, 2 abandoned, 3 quit.
    void DoGameOver(int returnedState, float returnedTime) override;
    // Scores the current puzzle into the run's score; bPassed: it does not count as completed.
    void CalculateScore(float returnedTime, bool bPassed);
    // The run's score joins the history (the oldest dropped when it is full) and starts again.
    void NewScore();

    QLQuickBlastMenu* GetMenu() const;
    float GetTotalTime() const { return m_fTotalTime; }
    float GetGameTime() const { return m_fGameTime; }
    bool IsStartNew() const { return m_bStartNew; }
    bool IsPaused() const { return m_bPaused; }
    bool IsGameDone() const { return m_bGameDone; }

private:
    // The end of a run: its score into the history, the results shown, the clocks at zero.
    void EndRun();
    float TimeLimit() const;

    float m_fTotalTime = 0.0f;  // the finished puzzles' play in this run, seconds
    float m_fGameTime = 0.0f;   // the running puzzle's, as last read
    bool m_bStartNew = false;
    bool m_bGameDone = true;  // no run under way: its clock is not kept
    float m_fSecondTimer = 0.0f;
    bool m_bPaused = false;
    bool m_bTimerExpired = false;
};

} // namespace Tarko_lib
