// The Fitword screen: what every game mode plays a Fitword through. It owns the widget
// (QLFitwordWidget), which owns the rules (QLFitword); it gives the modes one flat set of
// operations, re-emits the rules' and the widget's notifications as its own signals within the
// same call, and opens the hint screen "hint_main" when the widget's hint button is pressed,
// performing at most one hint per opening.
//
// A mode makes the screen, registers it (which runs Init) and pushes it on a layer, then calls
// SetPuzzle, SetSpellout where the record has a hidden word, Play (and LoadPuzzleState to
// resume), listens to the signals and polls GetState and GetTime; on quitting midway it keeps
// GetPuzzleId and SavePuzzleState.
#pragma once
#include "framework/lsigslot.h"
#include "tarko/platform/ltypes.h"
#include "ui/lui.h"

namespace Tarko_lib {

class QLFitwordWidget;
struct FitwordData;
struct SpelloutData;
class lUILayer;

class QLFitwordUI : public lUI, public lHasSlots<> {
public:
    QLFitwordUI() = default;
    // Runs Deinit.
    ~QLFitwordUI() override;

    // Makes the widget through its class record (it makes the rules) and connects six slots: the
    // widget's menu, hint and help, then the rules' game over, valid and invalid entry.
    void Init() override;
    // Disconnects them and deletes the widget with the rules; safe without Init and twice.
    void Deinit() override;
    // Remembers the layer: the hint screen is pushed there.
    void Activate(lUILayer* layer) override;
    void Deactivate(lUILayer* layer) override;
    lUIWidget* GetScreen() override;
    // Nothing: the widget ticks itself in the widget tree.
    void Tick(float dt) override;

    // Forwarded to the rules (the widget must exist: between Init and Deinit). SetPuzzle also lays
    // out the widget's word list afresh.
    void SetPuzzle(const FitwordData* fitword, int gamemode);
    void SetSpellout(const SpelloutData* spellout);
    void Play();
    // A restart of the same puzzle that keeps the elapsed time and the hints left.
    void Reset();
    // 0 not started, 1 playing, 4 complete.
    int GetState() const;
    float GetTime() const;
    int GetNumErrors() const;
    int GetPuzzleId() const;
    // A null buffer of size 0 answers the size needed; a short buffer 0.
    int SavePuzzleState(u8* buffer, int bufferSize);
    // 1 restored; 0 when the buffer is short or the block refused.
    int LoadPuzzleState(const u8* buffer, int bufferSize);
    void RemoveErrors();
    bool IsGridFull() const;
    // Whether the intro shows.
    bool IsContinueScreenOpen() const;

    QLFitwordWidget* GetWidget() const { return m_widget; }

    // Slots: the first five re-emit the signal of their name below.
    void OnGameOver();
    void OnValidEntry();
    void OnInvalidEntry();
    void OnMenu();
    void OnHelp();
    // Opens "hint_main" for this puzzle and listens for its choice.
    void OnHint();
    // The hint screen's choice: a kind 0 to 2 is spent on the rules, -1 (backed out) spends
    // nothing; either way the screen stops listening until the next opening.
    void OnPerformHint(int iHint);

    lSignal0<> GameOverSignal;      // the puzzle is over (complete)
    lSignal0<> ValidEntrySignal;    // a right word was placed
    lSignal0<> InvalidEntrySignal;  // a wrong word was placed, or refused in Head to Head
    lSignal0<> GamePauseSignal;     // the menu button was pressed
    lSignal0<> HelpSignal;          // the intro's HELP button was pressed

private:
    QLFitwordWidget* m_widget = nullptr;
    lUILayer* m_layer = nullptr;
};

} // namespace Tarko_lib
