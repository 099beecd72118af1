// The front end's main menu: a list menu of the five game modes and an options page with the
// sound-effects and music volumes.
//
// Choosing a mode raises one of the five start signals, on which the front end switches the
// world to that mode. Volume changes apply at once and are saved once, on the tick after the
// player leaves the options page. The help button shows "help_menu" over the menu, and the
// back button at the top saves and goes back to the profile screen. Registered by the front end
// as "main_menu" and shown on its "main" layer.
#pragma once
#include "framework/lsigslot.h"
#include "ui/lui.h"

namespace Tarko_lib {

class MenuNodeData;
class QLMenuWidget;
class lMenu;
class lUILayer;

class QLMainMenuUI : public lUI, public lHasSlots<> {
public:
    QLMainMenuUI();
    // Frees the widget and the node table if Deinit has not; the signals and slots drop their
    // connections themselves.
    ~QLMainMenuUI() override;

    // Makes the widget and the screen's own node table and connects the widget's select, help,
    // back and state-change signals to the slots below.
    void Init() override;
    // Drops those connections and frees the node table and the widget.
    void Deinit() override;
    // Shows the main page, or the options page when it was showing as the menu was covered
    // (by the help screen); sets the volume items from the active profile; hides the language
    // item.
    void Activate(lUILayer* layer) override;
    void Deactivate(lUILayer* layer) override;
    lUIWidget* GetScreen() override;
    // Saves once when the options page has just been left.
    void Tick(float dt) override;

    // Slots of the widget's signals.
    void OnSelect(int menuIdx);
    void OnStateChange(int menuIdx, int state);
    void OnHelp();
    void OnBack();

    lSignal0<> StartTournamentSignal;
    lSignal0<> StartQuickBlastSignal;
    lSignal0<> StartSimplyPuzzleSignal;
    lSignal0<> StartFastAndFunSignal;
    lSignal0<> StartHeadToHeadSignal;

    QLMenuWidget* m_menuWidget = nullptr;  // owned; the screen's root widget
    MenuNodeData* m_nodes = nullptr;       // owned
    lUILayer* m_layer = nullptr;           // where the screen was last activated
    bool m_bLastOnOptions = false;         // the options page was current at the last tick
};

// The main and pause menus' volume items, found by menu index from the menu's current page
// (an item not found there is passed over): the active profile's levels, drawn as bars. Without
// an active profile they are left as they are.
void QLShowVolumeItems(lMenu* menu, int soundIdx, int musicIdx);

// What the main and pause menus' volume items do when their level changes: the sound service
// plays at the level 0 to 5 at once, the active profile keeps it (unsaved; without a profile
// only the sound changes), and the volume-change effect plays at the new level.
void QLSetVolumeLevel(bool bMusic, int level);

} // namespace Tarko_lib
