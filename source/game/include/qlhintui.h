// The hint screen "hint_main": a small list menu on which the player picks one of the three
// hint kinds of the running puzzle, or backs out.
//
// A puzzle screen that wants a hint finds the screen by name, then calls, in this order,
// SetPuzzleType, SetPuzzleDifficulty and SetHintsLeft, connects a slot to PerformHintSignal and
// pushes the screen onto its own layer. The screen answers each opening with exactly one
// emission, the kind chosen (0, 1 or 2) or -1 for back, and takes itself off the layer; a kind
// with no hint left is offered disabled and cannot be chosen. Its help button opens the screen
// "help_menu" on the same layer.
//
// The menu is the game's menu-node table: node 48 is the hint menu, its children 49, 50 and 51
// the kinds 0, 1 and 2.
#pragma once
#include "framework/lsigslot.h"
#include "ui/lui.h"

namespace Tarko_lib {

class QLMenuWidget;
class MenuNodeData;
class lUILayer;

class QLHintUI : public lUI, public lHasSlots<> {
public:
    static constexpr int kMenuNode = 48;       // the hint menu
    static constexpr int kFirstKindNode = 49;  // kind k is node 49 + k
    static constexpr int kNumKinds = 3;
    static constexpr int kHintsLeftText = 530;  // "hints left" before the count

    QLHintUI();
    // Runs Deinit (a screen de-initialised already releases nothing more).
    ~QLHintUI() override;

    // Makes the menu widget and the node table and connects the widget's signals.
    void Init() override;
    // Disconnects and frees them; a second call does nothing.
    void Deinit() override;
    // Opens on node 48 with the first kind that has hints left highlighted; ignores the A
    // press still held from the puzzle.
    void Activate(lUILayer* layer) override;
    void Deactivate(lUILayer* layer) override;
    lUIWidget* GetScreen() override;
    void Tick(float dt) override;

    // A QLPuzzleTypeFlag: 8 Sudoku (dark texts and the Sudoku help pages), 1 Fitword or 4
    // Wordsearch; it picks the help texts of the three kinds (any other type keeps them).
    void SetPuzzleType(int type);
    // Part of the calling order; the screen does not use it.
    void SetPuzzleDifficulty(int difficulty);
    // Three counts, kinds 0 to 2; a kind below 1 is disabled.
    void SetHintsLeft(const int* hints);

    // The widget's signals.
    void OnSelect(int menuIndex);
    void OnHighlight(int menuIndex);
    void OnBack();
    void OnHelp();

    QLMenuWidget* GetWidget() const { return m_widget; }
    int GetChoice() const { return m_choice; }

    lSignal1<int> PerformHintSignal;  // the kind chosen, 0 to 2, or -1 for back

private:
    QLMenuWidget* m_widget = nullptr;  // owned
    MenuNodeData* m_nodes = nullptr;   // owned
    lUILayer* m_layer = nullptr;       // the layer of the last activation
    int m_choice = -1;
    int m_hints[kNumKinds] = {};
    int m_state = 0;  // 0 until a choice has been made since the activation, 1 after
};

} // namespace Tarko_lib
