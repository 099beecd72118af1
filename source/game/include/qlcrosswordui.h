// The Crossword screen: what every game mode plays a Crossword through. It owns the widget
// (QLCrosswordWidget), which owns the rules (QLCrossword); every operation forwards to one of the
// two, and its five signals re-emit theirs. There is no hint screen: the widget takes Crossword
// hints itself, a letter at a time.
//
// A mode makes the screen, registers it (which runs Init) and pushes it on a layer, then calls
// SetPuzzle, SetSpellout where the record has one, and Play (and LoadPuzzleState to resume),
// listens to the signals and polls GetState and GetTime; on quitting midway it keeps GetPuzzleId
// and SavePuzzleState. The scoring reads the errors, hints and right words through
// GetWidget()->GetCrossword().
#pragma once
#include "framework/lsigslot.h"
#include "qlpuzzlebank.h"
#include "ui/lui.h"

namespace Tarko_lib {

class QLCrosswordWidget;
class lUILayer;

class QLCrosswordUI : public lUI, public lHasSlots<> {
public:
    QLCrosswordUI() = default;
    ~QLCrosswordUI() override;

    // Makes the widget through its class record and connects five slots: the widget's menu and
    // help, then the rules' game over, valid and invalid entry.
    void Init() override;
    // Disconnects them and deletes the widget with the rules; a second call does nothing.
    void Deinit() override;
    // Remembers the layer.
    void Activate(lUILayer* layer) override;
    void Deactivate(lUILayer* layer) override;
    lUIWidget* GetScreen() override;
    // Nothing: the widget ticks itself in the widget tree.
    void Tick(float dt) override;

    // Forwarded (the widget must exist: between Init and Deinit). SetPuzzle copies the record for
    // a QLGameMode and rebuilds the clue lists, leaving the widget's own state as it is.
    void SetPuzzle(CrosswordData* crossword, int gamemode);
    void SetSpellout(SpelloutData* spellout);
    void Play();
    int GetState();  // 0 not started, 1 playing, 4 complete
    float GetTime();
    int GetNumErrors();
    int GetPuzzleId();
    // A null buffer of size 0 answers the size needed (cells + words + 6); a short buffer 0.
    int SavePuzzleState(void* buffer, int bufferSize);
    // 1 restored; 0 when the buffer is short or the block refused.
    int LoadPuzzleState(const void* buffer, int bufferSize);
    // A restart that keeps the play time and the hinted letters; back to the clue list.
    void Reset();
    void RemoveErrors();
    bool IsGridFull();
    // Whether the intro panel shows.
    bool IsContinueScreenOpen();

    QLCrosswordWidget* GetWidget() { return m_widget; }

    // Slots: each re-emits the signal named below.
    void OnGameOver();
    void OnValidEntry();
    void OnInvalidEntry();
    void OnMenu();
    void OnHelp();

    lSignal0<> GameOverSignal;      // the Crossword is finished
    lSignal0<> ValidEntrySignal;    // a right answer was entered
    lSignal0<> InvalidEntrySignal;  // a wrong answer was entered
    lSignal0<> GamePauseSignal;     // the widget's menu button was pressed
    lSignal0<> HelpSignal;          // the intro panel's HELP button was pressed

private:
    QLCrosswordWidget* m_widget = nullptr;
    lUILayer* m_layer = nullptr;
};

} // namespace Tarko_lib
