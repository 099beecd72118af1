// Simply Puzzle, sub-game 3 and game mode 2: free play of single puzzles. The player picks a
// type and a difficulty in the menu and plays one puzzle drawn from the bank among those the
// profile has not played; after it the menu comes back. No score and no clock of its own.
//
// A puzzle quit from the pause menu is stored with its whole state in the profile's
// simply-puzzle record and resumed at the next entry into the mode (the record is inactive
// again from then on). A solved Fitword or Crossword with a spell-out word is followed by the
// anagram in place of the menu. With the debug profile the pad's right and left step the
// running puzzle through the bank's list.
#pragma once
#include "qlmode.h"

namespace Tarko_lib {

class QLSimplyPuzzleMenu;

class QLSimplyPuzzle : public QLMode {
public:
    static constexpr float kCheatFirstRepeat = 0.6f;
    static constexpr float kCheatRepeat = 0.3f;

    QLSimplyPuzzle();
    ~QLSimplyPuzzle() override;

    void Init() override;
    void Deinit() override;
    // The menu rebuilt and open over the backdrop; then the stored puzzle, when there is one.
    void Activate() override;
    // The backdrop, then the debug stepping.
    void Tick(float dt) override;
    // Stores the puzzle, then ends it as quit (back to the front end).
    void QuitPuzzle() override;

    // The menu's Play: a new puzzle of the type flag at the bank difficulty.
    void OnPlay(int puzzle, int difficulty);
    void DoGameOver(int returnedState, float returnedTime) override;
    // One debug step through the bank's puzzles of the running kind.
    void Cheat(bool bPrevious);

    QLSimplyPuzzleMenu* GetMenu() const;
    int GetCurrentDifficulty() const { return m_currentDifficulty; }
    int GetCheatPuzzleId() const { return m_cheatPuzzleId; }

private:
    // One direction of the debug stepping: a press steps at once, again after 0.6 s of holding,
    // then every 0.3 s.
    void TickCheat(float dt, bool held, float& repeat, bool& firstPress, bool previous);

    int m_cheatPuzzleId = -1;
    int m_currentDifficulty = 0;
    float m_fCheatFwdRepeat = 0.0f;
    float m_fCheatBwdRepeat = 0.0f;
    bool m_bCheatFwdFirstPress = true;
    bool m_bCheatBwdFirstPress = true;
};

} // namespace Tarko_lib
