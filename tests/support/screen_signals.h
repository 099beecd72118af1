// The five signals of a puzzle screen (QLSudokuUI, QLWordsearchUI, QLFitwordUI, QLCrosswordUI), heard
// as letters in the order they came: G game over, V valid entry, I invalid entry, P pause (the menu
// button), H help.
#pragma once
#include <string>

#include "framework/lsigslot.h"

class ScreenSignals : public Tarko_lib::lHasSlots<> {
public:
    template <class Screen>
    explicit ScreenSignals(Screen& screen) {
        screen.GameOverSignal.Connect(this, &ScreenSignals::Over);
        screen.ValidEntrySignal.Connect(this, &ScreenSignals::Valid);
        screen.InvalidEntrySignal.Connect(this, &ScreenSignals::Invalid);
        screen.GamePauseSignal.Connect(this, &ScreenSignals::Pause);
        screen.HelpSignal.Connect(this, &ScreenSignals::Help);
    }
    void Over() { got += 'G'; }
    void Valid() { got += 'V'; }
    void Invalid() { got += 'I'; }
    void Pause() { got += 'P'; }
    void Help() { got += 'H'; }
    std::string got;
};
