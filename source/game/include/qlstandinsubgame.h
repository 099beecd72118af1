// What the stand-ins of the five game modes share until those land: every operation the rest of
// the game calls logs its class and name, and a mode that is activated goes back to the front
// end (sub-game 0) from its next tick. Goes when the last stand-in does.
#pragma once
#include "framework/lsigslot.h"
#include "qlgameworld.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

class QLStandInSubGame : public QLSubGame, public lHasSlots<> {
public:
    // name: the class the stand-in stands for. returnsToFrontEnd: a mode, which ends at once.
    QLStandInSubGame(const char* name, bool returnsToFrontEnd) : m_name(name), m_bReturnsToFrontEnd(returnsToFrontEnd) {}

    void Init() override { Log("Init"); }
    void Deinit() override { Log("Deinit"); }
    void Activate() override {
        Log("Activate");
        m_bActive = true;
    }
    void Deactivate() override {
        Log("Deactivate");
        m_bActive = false;
    }
    void Tick(float) override {
        if (!m_bActive || !m_bReturnsToFrontEnd) return;
        lLogFmt("%s: nothing to play yet - back to the front end\n", m_name);
        GetWorld()->SetCurrentSubGame(0);
    }
    lUIWidget* GetScreen() override { return nullptr; }
    void QuitPuzzle() override { Log("QuitPuzzle"); }
    void AbandonPuzzle() override { Log("AbandonPuzzle"); }
    void ResetPuzzle() override { Log("ResetPuzzle"); }
    void ResumePuzzle() override { Log("ResumePuzzle"); }

protected:
    void Log(const char* operation) const { lLogFmt("%s::%s (stand-in)\n", m_name, operation); }

private:
    const char* m_name;
    bool m_bReturnsToFrontEnd;
    bool m_bActive = false;
};

} // namespace Tarko_lib
