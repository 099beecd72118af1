// The Tournament, sub-game 1 and game mode 0: twenty puzzles of random types drawn at one
// difficulty, each with a target time, played in any order among the open ones; a few may be
// passed. Every solved puzzle is scored (CalculateScore); the menu (qltournamentmenu.h) sums the
// scores, ranks the total and unlocks the next difficulty.
//
// The whole tournament lives in the profile's tournament record, saved after every change, and a
// puzzle quit from the pause menu is stored with its state and resumed at the next entry. A
// solved Fitword or Crossword with a spell-out word is followed by the anagram, which scores
// nothing. The puzzle screens read the slot being played (the record's m_currentPuzzle) for
// their target-time countdown.
#pragma once
#include "qlmode.h"

struct QLTournamentData;
struct QLTournamentPuzzleData;

namespace Tarko_lib {

class QLTournamentMenu;

class QLTournament : public QLMode {
public:
    // Draws of one slot before it keeps what it has (a bank too small for twenty different
    // puzzles would otherwise be asked for ever).
    static constexpr int kMaxDrawsPerSlot = 64;

    QLTournament();
    ~QLTournament() override;

    void Init() override;
    void Deinit() override;
    // The menu over the backdrop, then the stored puzzle, when there is one.
    void Activate() override;
    // Stores the puzzle, then ends it as quit (back to the front end).
    void QuitPuzzle() override;

    // The menu's signals: a new draw at difficulty 0-2, the start and the pass of slot 0-19.
    void OnNewTournament(int difficulty);
    void OnStartPuzzle(int puzzleNumber);
    void OnPassPuzzle(int puzzleNumber);
    void DoGameOver(int returnedState, float returnedTime) override;
    // Scores the record's current slot from its status and times and the puzzle's counts.
    void CalculateScore();

    QLTournamentMenu* GetMenu() const;
    // The active profile's record.
    QLTournamentData& Record() const;

    // The target time in seconds of a type flag at a difficulty row (0-2), with the beginner's
    // shorter time for a 6x6 Sudoku; 0 for any other type.
    static float TargetTime(int typeFlag, int row, bool smallSudoku);

private:
    // The current slot, null when the record's index is out of range.
    QLTournamentPuzzleData* CurrentSlot() const;
    // Opens the first locked slot after `slot`, unless an open one comes first.
    void OpenNextAfter(int slot);
    // Passes slot 0-19 (a pass taken unless it was passed already) and opens the next one when
    // it is locked and passes remain.
    void PassSlot(int slot);
};

} // namespace Tarko_lib
