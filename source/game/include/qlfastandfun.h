// Fast and Fun, sub-game 4 and game mode 3: a run of easy puzzles (the bank's difficulty 0, each
// dealt nearly solved by its screen) against one run clock of 1200, 900 or 600 seconds by the
// difficulty chosen. The types come in a fixed rotation, Sudoku, Fitword, Crossword,
// Wordsearch, carried on from run to run. The run ends at the first wrong entry, at a puzzle
// failed or given up, when the clock runs out, or when the bank has no puzzle to deal; its
// length is the number of puzzles solved. The best run of each difficulty is kept in the
// profile, and 15 at one difficulty opens the next.
//
// The clock is the time spent on the run's earlier puzzles plus the running puzzle's own time,
// read from its screen each tick: it stands still while that time does (the puzzle's intro
// panel, a screen over the puzzle), and while the pause menu is up. The remaining time is
// published in the profile's m_hackTimer for the puzzle screens and the menu.
#pragma once
#include "qlmode.h"

namespace Tarko_lib {

class QLFastAndFunMenu;

class QLFastAndFun : public QLMode {
public:
    // The last seconds in which the countdown ticks.
    static constexpr float kTickWindow = 29.5f;

    QLFastAndFun();
    ~QLFastAndFun() override;

    void Init() override;
    void Deinit() override;
    // The menu open over the backdrop; the clocks idle and the run position cleared.
    void Activate() override;
    // The backdrop, then the run clock.
    void Tick(float dt) override;
    // Both end the puzzle as given up (the pause menu offers no quit here).
    void QuitPuzzle() override;
    void AbandonPuzzle() override;
    // Nothing: the pause menu offers no restart here.
    void ResetPuzzle() override {}

    // The run clock's limit for a difficulty (0 for none of the three).
    static float TimeLimit(int difficulty);

    // The menu's signals: a run starts; the next puzzle of the run, at the difficulty.
    void OnNewGame();
    void OnPlay(int difficulty);
    // The puzzle's wrong entry: the run ends at once.
    void OnError();
    void OnGamePause() override;
    // The pause menu's way back: the clock runs again.
    void UnPause();
    void DoGameOver(int returnedState, float returnedTime) override;

    QLFastAndFunMenu* GetMenu() const;
    int GetCurrentDifficulty() const { return m_currentDifficulty; }
    float GetRunTime() const { return m_fTime; }
    float GetGameTime() const { return m_fGameTime; }
    bool IsPaused() const { return m_bPaused; }
    bool IsClockIdle() const { return m_bNewGame; }

private:
    // Disconnects the end signals of the screen whose run ended outside DoGameOver.
    void DisconnectEnd();
    // The end of the run as the clock gives it: the puzzle failed, with sound 34.
    void EndRunAsTimeUp();

    int m_currentDifficulty = 0;
    float m_fTime = 0.0f;         // seconds spent on the run's earlier puzzles
    float m_fSecondTimer = 1.0f;  // to the next countdown tick
    float m_fGameTime = 0.0f;     // the running puzzle's time, as last read
    bool m_bPaused = false;
    bool m_bNewGame = true;  // no puzzle of the run is running: the clock is idle
};

} // namespace Tarko_lib
