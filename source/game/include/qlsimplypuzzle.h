// Stand-in for the Simply Puzzle mode, sub-game 3, until the mode lands (see
// qlstandinsubgame.h): it plays. Each activation deals an unplayed puzzle of bank difficulty 1
// from the current language's bank, a Sudoku, the next time a Wordsearch, and so on, and shows
// it as the screen "game" on a layer "game" of its own. The puzzle's menu button opens
// "pause_menu" on that layer once such a screen is registered; without one, and at the end of
// the puzzle, the stand-in goes back to the front end (sub-game 0). The intro panel's help
// button opens "help_menu" on the layer.
#pragma once
#include "qlstandinsubgame.h"

namespace Tarko_lib {

class QLBackgroundUI;
class QLSudokuUI;
class QLWordsearchUI;
class lUILayer;

class QLSimplyPuzzle : public QLStandInSubGame {
public:
    static constexpr int kDifficulty = 1;

    QLSimplyPuzzle() : QLStandInSubGame("QLSimplyPuzzle", true) {}
    ~QLSimplyPuzzle() override;

    void Activate() override;
    void Deactivate() override;
    // Back to the front end once the puzzle has ended (never from inside the screen's own
    // signals, which run while its widget ticks).
    void Tick(float dt) override;
    void Deinit() override;
    lUIWidget* GetScreen() override;
    void QuitPuzzle() override;
    void AbandonPuzzle() override;
    void ResetPuzzle() override;
    void ResumePuzzle() override;

    // The kind dealt next: PUZZLE_TYPE_SUDOKU or PUZZLE_TYPE_WORDSEARCH.
    int GetNextType() const { return m_nextType; }
    QLSudokuUI* GetSudokuScreen() const { return m_sudoku; }
    QLWordsearchUI* GetWordsearchScreen() const { return m_wordsearch; }
    // The mode's backdrop ("simply_puzzle_bg", on the layer "bg" under the puzzle), made at the
    // first deal.
    QLBackgroundUI* GetBackgroundUI() const { return m_background; }

    void OnGameOver();
    void OnPause();
    void OnHelp();

private:
    // Pushes a screen onto the puzzle's layer, when both are there.
    void PushOnLayer(const char* name);
    void EndPuzzle();
    // The look of the mode's own backdrop; the running puzzle's look is 1 for Sudoku, 4 for
    // Wordsearch.
    void SetBackdrop(int mode);
    void DropBackdrop();
    int PuzzleBackdrop() const { return m_sudoku ? 1 : m_wordsearch ? 4 : 0; }

    int m_nextType = 4;  // PUZZLE_TYPE_SUDOKU first
    QLSudokuUI* m_sudoku = nullptr;          // owned while a Sudoku plays
    QLWordsearchUI* m_wordsearch = nullptr;  // owned while a Wordsearch plays
    lUILayer* m_layer = nullptr;             // the layer "game" it pushed
    lUILayer* m_bgLayer = nullptr;           // the layer "bg" under it
    QLBackgroundUI* m_background = nullptr;  // owned; registered while it lives
    bool m_bPlaying = false;
    bool m_bOver = false;  // the puzzle has ended: back to the front end at the next tick
};

} // namespace Tarko_lib
