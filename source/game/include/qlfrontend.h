// The front end, sub-game 0: the menus a player sees outside a game mode.
//
// Init makes the shared front-end screens once and registers them with the world's UI manager
// by name, in this order: "menu_bg" (the animated backdrop), "language_menu", "profile_menu",
// "help_menu", "main_menu", "pause_menu" and "hint_main"; other screens and the modes find them
// by those names. While the front end is active it holds two layers: "bg" with the backdrop and
// "main" above it with the profile screen (the first activation, which also sets the region's
// English and saves it) or the main menu (every later one). The main menu's five start signals
// switch the world to the chosen mode, inside the signal's emission: deactivation only pops the
// two layers, and nothing a layer holds is freed while the program runs.
//
// TUIWidget hosts one screen-toolkit menu in a widget tree: it ticks and draws it.
#pragma once
#include "framework/lsigslot.h"
#include "qlgameworld.h"
#include "ui/luiwidget.h"

namespace Tarko_lib {

class QLBackgroundUI;
class TUI;
class lUI;

class QLFrontEnd : public QLSubGame, public lHasSlots<> {
public:
    static constexpr int kNumScreens = 7;
    // The identifiers of the screens, in registration order.
    static const char* const kScreenIds[kNumScreens];

    QLFrontEnd();
    // Frees the screens it made (each leaves the UI manager's registry and layers as it goes);
    // the connections go with the lHasSlots part.
    ~QLFrontEnd() override;

    // Makes and registers the screens and connects the main menu's start signals.
    void Init() override;
    // Only logs: the screens live as long as the front end.
    void Deinit() override;
    // The backdrop in look 0 on layer "bg", then layer "main" with the profile screen (first
    // time) or the main menu.
    void Activate() override;
    // Pops the two layers.
    void Deactivate() override;
    // Ticks the backdrop, which lies below the top layer where the world does not tick it.
    void Tick(float dt) override;
    // None: the front end's screens live in the layers.
    lUIWidget* GetScreen() override { return nullptr; }

    // The main menu's start signals: the chosen profile becomes the world's, then the mode
    // (sub-game 1 to 5) becomes current.
    void OnTournament();
    void OnQuickBlast();
    void OnSimplyPuzzle();
    void OnFastAndFun();
    void OnHeadToHead();

    bool m_bFirstTime = true;
    QLBackgroundUI* m_menuBg = nullptr;

private:
    void StartMode(int subGame);

    lUI* m_screens[kNumScreens] = {};  // owned, in registration order
};

// A widget that hosts a toolkit menu (not owned): its Tick and Render run the menu's. Without a
// menu it does nothing.
class TUIWidget : public lRTTI<TUIWidget, lUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    TUIWidget() = default;
    explicit TUIWidget(TUI* tui) : m_tui(tui) {}
    ~TUIWidget() override;
    void Tick(float dt) override;
    void Render() override;

    TUI* m_tui = nullptr;
};

} // namespace Tarko_lib
