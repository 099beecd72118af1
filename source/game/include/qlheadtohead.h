// Head to Head, sub-game 5 and game mode 4: two players, each under a profile name or the
// guest's, share one remote and take turns on one puzzle after another, over a rotation of the
// types they ticked (Sudoku, Fitword, Crossword, Wordsearch order). A right entry passes the turn
// unless it fills the grid; a solved puzzle is followed at once by the next, on which the other
// player starts.
//
// - Sprint: both start with 3 to 7 lives; a counted mistake costs the player on turn a life and
//   passes the turn; the first with no life left loses.
// - Marathon: both get a clock of 120 to 600 seconds; only the clock of the player on turn runs
//   (not while a turn, error or pause screen is up, nor on the puzzle's intro panel); a counted
//   mistake adds 30 seconds and the same player goes on; the first whose clock reaches the
//   limit loses.
//
// Nothing is saved: the match lives in the active profile's QLHeadToHeadData, which the puzzle
// screens read every frame and the menu copies for its turn and result screens.
//
// Layers: choosing the players "bg", "profile"; the menu "bg", "menu"; play "bg", "game"; a turn
// or error screen over the puzzle "bg", "game", "bg", "menu" (the one background screen on both
// "bg" layers; the world then draws only the top two).
#pragma once
#include "qlmode.h"

namespace Tarko_lib {

class QLHeadToHeadMenu;
class QLProfileUI;

class QLHeadToHead : public QLMode {
public:
    static constexpr float kPenalty = 30.0f;  // a Marathon mistake, seconds
    static constexpr int kCountdown = 30;     // the last whole seconds in which the clock ticks

    QLHeadToHead();
    ~QLHeadToHead() override;

    void Init() override;
    void Deinit() override;
    // The choice of player 1 over the backdrop; the match cleared.
    void Activate() override;
    // The players' choice, the clocks' fields, the next puzzle after a solved one, the backdrop
    // and the running clock with its countdown and time-up.
    void Tick(float dt) override;
    // Ends the puzzle as failed: the match ends, the mode stays.
    void QuitPuzzle() override;
    // Nothing: the pause menu offers no restart here.
    void ResetPuzzle() override {}
    // The play backdrop of the player on turn.
    void ResumePuzzle() override;
    // The menu; once it closed (its back button), the choice of player 2 again.
    void TickUI(float dt) override;
    void OnGamePause() override;
    // The pause menu's way back: the clock runs again.
    void UnPause();

    // The menu's signals: a match set up (lives or limit, type mask, bank difficulty), and the
    // start of the match or the end of a turn screen.
    void OnNewSprint(int lives, int puzzles, int difficulty);
    void OnNewMarathon(float time, int puzzles, int difficulty);
    void OnPlay();
    // The puzzle's right and wrong entries.
    void OnValidEntry();
    void OnError();
    void DoGameOver(int returnedState, float returnedTime) override;

    QLHeadToHeadMenu* GetMenu() const;
    QLProfileUI* GetProfileUI() const { return m_profileUI; }
    int GetCurrentProfileSelect() const { return m_currentProfileSelect; }
    int GetTurn() const { return m_turn; }
    int GetLives(int player) const { return m_lives[player]; }
    float GetClock(int player) const { return m_fCurrentTime[player]; }
    float GetTimeLimit() const { return m_fTimeLimit; }
    int GetPuzzles() const { return m_puzzles; }
    int GetDifficulty() const { return m_difficulty; }
    bool IsSprint() const { return m_bSprintGame; }
    bool IsPaused() const { return m_bPause; }
    bool IsMatchOver() const { return m_bMatchOver; }

private:
    // The next puzzle of the rotation, in place of the one before.
    void NewPuzzle();
    // The profile's match data: winner so far, lives, times left, who is on turn.
    void UpdateProfile();
    // The turn or error screen over the puzzle: "bg" and "menu" pushed, the clock held.
    void PushTurnScreen();
    // The menu's screen of the code for the player on turn (who just played), the turn passed to
    // the other, and the screen pushed over the puzzle.
    void PassTurn(int player1Code, int player2Code);
    // The menu alone over the backdrop, in place of the top layer.
    void ShowMenuInPlaceOfTop();
    // Everything the mode hears from the puzzle screen, off.
    void DisconnectScreen();
    // The match ends without a winner screen: the menu's mode screen.
    void EndMatch();
    void SetPlayBackground();
    void ResetMatch();
    // The profile selection: a name chosen, or backed out.
    void TickProfileSelect();
    void ChoosePlayer(int player, bool back);

    lUILayer* m_profileLayer = nullptr;
    QLProfileUI* m_profileUI = nullptr;  // owned; registered as "head_to_head_profile_select"
    int m_currentProfileSelect = 0;      // 0 none, 1 or 2 the player choosing
    int m_puzzles = 0;                   // the types the match may deal
    float m_fTimeLimit = 0.0f;           // Marathon; 0 in Sprint
    float m_fCurrentTime[2] = {};        // seconds used by each player
    bool m_bSprintGame = true;
    int m_turn = 0;  // 0 player 1, 1 player 2
    int m_lives[2] = {};
    bool m_bPause = false;        // a turn, error or pause screen holds the clock
    int m_waitForErrorFix = 0;    // the error count last seen without counting a mistake
    bool m_bStartNew = false;     // a puzzle was solved: the next tick deals the next
    int m_difficulty = 1;         // bank difficulty, 1 to 3
    float m_fSecondTimer = 0.0f;  // to the next countdown tick
    // The match is over: the clock stays stopped, whatever screen the mode still keeps.
    bool m_bMatchOver = false;
};

} // namespace Tarko_lib
