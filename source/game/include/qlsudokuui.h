// The Sudoku screen: what every game mode plays a Sudoku through. It owns the grid widget (which
// owns the rules), gives the modes one flat set of operations, re-emits the game's and the
// widget's notifications as its own signals, and opens the hint screen "hint_main" when the
// widget's hint button is pressed, performing at most one hint per opening.
//
// A mode makes the screen, registers it (which runs Init) and pushes it on a layer, then calls
// SetPuzzle and Play (and LoadPuzzleState to resume), listens to the signals and polls GetState
// and GetTime; on quitting midway it keeps GetPuzzleId and SavePuzzleState.
#pragma once
#include "framework/lsigslot.h"
#include "tarko/platform/ltypes.h"
#include "ui/lui.h"

namespace Tarko_lib {

class QLSudokuWidget;
struct SudokuData;
class lUILayer;

class QLSudokuUI : public lUI, public lHasSlots<> {
public:
    QLSudokuUI() = default;
    ~QLSudokuUI() override;

    // Makes the widget through its class record and connects six slots: the widget's menu,
    // hint and help, then the game's game over, valid and invalid entry.
    void Init() override;
    // Disconnects them and deletes the widget with the game; a second call does nothing.
    void Deinit() override;
    void Activate(lUILayer* layer) override;
    void Deactivate(lUILayer* layer) override;
    lUIWidget* GetScreen() override;
    void Tick(float dt) override;

    // Deals the record (copied) for a QLGameMode and lays the grid out for its size.
    void SetPuzzle(const SudokuData* sudoku, int gameMode);
    void Play();
    // Unlocked numbers, marks and errors cleared; time and hints kept.
    void Reset();
    int GetState() const;  // 0 not started, 1 playing, 4 complete
    float GetTime() const;
    int GetNumErrors() const;
    int GetPuzzleId() const;
    // The Sudoku state block (see QLSudoku).
    int SavePuzzleState(u8* data, int dataSize);
    int LoadPuzzleState(const u8* data, int dataSize);
    void RemoveErrors();
    bool IsGridFull() const;
    // The intro panel is showing.
    bool IsContinueScreenOpen() const;

    QLSudokuWidget* GetWidget() const { return m_widget; }

    // Slots.
    void OnGameOver();
    void OnValidEntry();
    void OnInvalidEntry();
    void OnMenu();
    void OnHelp();
    // Opens the hint screen; the argument (the widget's tool) is not used.
    void OnHint(int mode);
    // Performs the kind chosen (nothing for -1) and stops listening to the hint screen.
    void OnPerformHint(int iHint);

    lSignal0<> GameOverSignal;      // the puzzle is over
    lSignal0<> ValidEntrySignal;    // a right pen entry
    lSignal0<> InvalidEntrySignal;  // a wrong pen entry
    lSignal0<> GamePauseSignal;     // the menu button was pressed
    lSignal0<> HelpSignal;          // the intro panel asked for help

private:
    QLSudokuWidget* m_widget = nullptr;  // owned
    lUILayer* m_layer = nullptr;         // the hint screen is pushed on it
};

} // namespace Tarko_lib
