// The screen through which a game mode plays one Wordsearch.
//
// QLWordsearchUI owns the grid widget (QLWordsearchWidget), which owns the rules
// (QLWordsearch). A mode makes one screen per puzzle, registers it (AddUI runs Init) and pushes it
// on a layer, connects to its signals, then calls SetPuzzle, Play and, to resume, LoadPuzzleState;
// it polls GetState and GetTime and reads the scoring counts through
// GetWidget()->GetWordsearch(). The screen re-emits the game's and the widget's signals as its
// own, and answers the widget's hint button by opening the shared hint screen "hint_main" on the
// layer it was last activated on; each opening of that screen carries out at most one hint.
#pragma once
#include "framework/lsigslot.h"
#include "qlpuzzlebank.h"
#include "ui/lui.h"

namespace Tarko_lib {

class QLWordsearchWidget;

class QLWordsearchUI : public lUI, public lHasSlots<> {
public:
    QLWordsearchUI();
    // Cuts every connection held as a receiver; the widget must have gone with Deinit (it is
    // destroyed here otherwise).
    ~QLWordsearchUI() override;

    // Makes the widget (and so the game) and connects its signals and the game's.
    void Init() override;
    // Cuts the connections of Init and destroys the widget. A second call does nothing.
    void Deinit() override;
    // Remembers the layer: the hint screen is pushed there.
    void Activate(lUILayer* layer) override;
    void Deactivate(lUILayer* layer) override;
    lUIWidget* GetScreen() override;
    // Nothing: the widget ticks itself in the widget tree.
    void Tick(float dt) override;

    // Forwarded to the game (the widget must exist: between Init and Deinit).
    void SetPuzzle(const WordsearchData* wordsearch, int gamemode);
    void Play();
    // A restart of the same puzzle that keeps the elapsed time and the hints left.
    void Reset();
    // 0 not started, 1 playing, 4 complete.
    int GetState();
    float GetTime();
    int GetPuzzleId();
    // A null buffer of size 0 answers the size needed (n + 10 for n words); a short buffer 0.
    int SavePuzzleState(u8* buffer, int bufferSize);
    // 1 restored; 0 when the buffer is short or the block refused.
    int LoadPuzzleState(const u8* buffer, int bufferSize);
    // Whether the intro panel is showing.
    bool IsContinueScreenOpen();
    // True, and the game complete, when every word is found; otherwise false and nothing changes.
    bool IsGridFull();

    QLWordsearchWidget* GetWidget() { return m_widget; }

    // Slots: each re-emits the signal of its name below.
    void OnGameOver();
    void OnValidEntry();
    void OnInvalidEntry();
    void OnMenu();
    void OnHelp();
    // Opens "hint_main" for this puzzle and listens for its choice.
    void OnHint();
    // The hint screen's choice: a kind 0 to 2 is spent on the game, -1 (backed out) spends
    // nothing; either way the screen stops listening until the next opening.
    void OnPerformHint(int iHint);

    lSignal0<> GameOverSignal;      // the puzzle is complete
    lSignal0<> ValidEntrySignal;    // a word was found and words remain
    lSignal0<> InvalidEntrySignal;  // a selection found no word
    lSignal0<> GamePauseSignal;     // the widget's menu button was pressed
    lSignal0<> HelpSignal;          // the intro panel's HELP button was pressed

private:
    QLWordsearchWidget* m_widget = nullptr;
    lUILayer* m_layer = nullptr;
    int m_difficulty = 0;  // the record's, kept from SetPuzzle for the hint screen
};

} // namespace Tarko_lib
