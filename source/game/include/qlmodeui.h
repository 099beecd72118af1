// The heads-up pairs of the five game modes: a screen whose only widget turns the UI manager's
// tick and render into two signals, which the mode answers by ticking and drawing its menu, or
// the bonus widget that stands in for the menu (the anagram).
//
// The widgets are object-model classes (base lUIWidget, class identifier all zeros), made
// through their class records with new.
#pragma once
#include "framework/lsigslot.h"
#include "ui/lui.h"
#include "ui/luiwidget.h"

namespace Tarko_lib {

// What the five widgets share. Draws nothing of its own and does not run the base's tick.
class QLModeUIWidget : public lUIWidget {
public:
    void Tick(float dt) override { TickSignal(dt); }
    void Render() override { RenderSignal(); }

    lSignal1<float> TickSignal;
    lSignal0<> RenderSignal;
};

class TournamentUIWidget : public lRTTI<TournamentUIWidget, QLModeUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    static void ClassInitialiser() {}
};
class QuickBlastUIWidget : public lRTTI<QuickBlastUIWidget, QLModeUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    static void ClassInitialiser() {}
};
class SimplyPuzzleUIWidget : public lRTTI<SimplyPuzzleUIWidget, QLModeUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    static void ClassInitialiser() {}
};
class FastAndFunUIWidget : public lRTTI<FastAndFunUIWidget, QLModeUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    static void ClassInitialiser() {}
};
class HeadToHeadUIWidget : public lRTTI<HeadToHeadUIWidget, QLModeUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    static void ClassInitialiser() {}
};

// What the five screens share: the widget set into it (not owned) and the layer it was last
// activated on.
class QLModeUI : public lUI {
public:
    void Init() override {}
    void Deinit() override {}
    void Activate(lUILayer* layer) override { m_layer = layer; }
    void Deactivate(lUILayer*) override {}
    lUIWidget* GetScreen() override { return m_widget; }
    void Tick(float) override {}
    virtual void SetWidget(lUIWidget* widget) { m_widget = widget; }

    lUILayer* m_layer = nullptr;
    lUIWidget* m_widget = nullptr;
};

class TournamentUI : public QLModeUI {};
class QuickBlastUI : public QLModeUI {};
class SimplyPuzzleUI : public QLModeUI {};
class FastAndFunUI : public QLModeUI {};
class HeadToHeadUI : public QLModeUI {};

} // namespace Tarko_lib
