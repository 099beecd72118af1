// A sub-game for tests that stand a mode or the front end in the world without their screens:
// it logs its switches ("<name>::Activate", "<name>::Deactivate") and, made as a mode, goes back
// to the front end (sub-game 0) from its first tick, as a mode does when its game ends.
#pragma once
#include "framework/lsigslot.h"
#include "qlgameworld.h"
#include "tarko/platform/llog.h"

class LoggingSubGame : public Tarko_lib::QLSubGame, public Tarko_lib::lHasSlots<> {
public:
    LoggingSubGame(const char* name, bool returnsToFrontEnd) : m_name(name), m_bReturns(returnsToFrontEnd) {}
    void Init() override {}
    void Deinit() override {}
    void Activate() override {
        lLogFmt("%s::Activate\n", m_name);
        m_bActive = true;
    }
    void Deactivate() override {
        lLogFmt("%s::Deactivate\n", m_name);
        m_bActive = false;
    }
    void Tick(float) override {
        if (m_bActive && m_bReturns) GetWorld()->SetCurrentSubGame(0);
    }
    Tarko_lib::lUIWidget* GetScreen() override { return nullptr; }

private:
    const char* m_name;
    bool m_bReturns;
    bool m_bActive = false;
};
