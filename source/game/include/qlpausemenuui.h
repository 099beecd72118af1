// The in-game pause menu every game mode opens over its puzzle screen.
//
// A mode pauses by finding "pause_menu", calling SetGameMode with its mode and whether the
// spell-out is running, and pushing the screen onto the top layer. The items follow the mode:
// Resume, Quit (save the puzzle and leave), Abandon, Abandon mode (Quick Blast), Restart and an
// options page with the two volumes; Abandon and Abandon mode ask on a page of their own, which
// has no back button. Each choice that ends the pause takes the menu off its layer and calls the
// matching operation of the world's current sub-game. Registered by the front end.
#pragma once
#include "framework/lsigslot.h"
#include "ui/lui.h"

namespace Tarko_lib {

class MenuNodeData;
class QLGameWorld;
class QLMenuWidget;
class lUILayer;

class QLPauseMenuUI : public lUI, public lHasSlots<> {
public:
    explicit QLPauseMenuUI(QLGameWorld* world);
    // Frees the widget and the node table if Deinit has not.
    ~QLPauseMenuUI() override;

    // Makes the widget and the screen's own node table; connects nothing (Activate does).
    void Init() override;
    void Deinit() override;
    // Shows the root, or the options or confirmation page the menu showed when the help screen
    // covered it; ignores the A press still held; connects the widget's signals; sets the
    // volumes and shows or hides the items for the paused mode.
    void Activate(lUILayer* layer) override;
    // Disconnects what Activate connected.
    void Deactivate(lUILayer* layer) override;
    lUIWidget* GetScreen() override;
    // Remembers which page is current; saves once when the options page has just been left.
    void Tick(float dt) override;

    // mode: the paused QLGameMode (0 to 4). A fresh pause opens at the root.
    void SetGameMode(int mode, bool bSpellout);

    // Slots of the widget's signals.
    void OnSelect(int menuIdx);
    void OnStateChange(int menuIdx, int state);
    void OnHelp();
    void OnBack();

    QLGameWorld* m_world;                  // not owned
    QLMenuWidget* m_menuWidget = nullptr;  // owned; the screen's root widget
    MenuNodeData* m_nodes = nullptr;       // owned
    lUILayer* m_layer = nullptr;           // where the screen was last activated
    bool m_bLastOnOptions = false;         // the options page was current at the last tick
    bool m_bLastOnConfirm = false;         // the confirmation page was current at the last tick
    int m_gameMode = -1;                   // QLGameMode of the pause; -1 until a mode sets it
    bool m_bSpellout = false;              // the paused puzzle is the bonus spell-out
    bool m_quitMode = false;               // the confirmation page asks to abandon the whole mode

private:
    void Connect();
    void Disconnect();
    // The paused mode's own UnPause, for the modes that keep a clock.
    void UnPauseMode();
    // Takes the menu off its layer; answers the current sub-game, or null.
    void RemoveSelf();
};

} // namespace Tarko_lib
