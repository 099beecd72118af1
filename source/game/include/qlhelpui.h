// The help screen ("help_menu"): a list menu of four topics (the puzzles, the game modes,
// profiles and hints). A topic's items are nodes with states, one state per page of help text;
// the screen keeps the text ids of every page and names the page on show through the node's
// help id whenever the widget reports a new state.
//
// Back from a puzzle's or a mode's pages returns to its list; back from the topic lists leaves
// the screen, and when the screen just below it is the puzzle screen ("game") the current
// sub-game's puzzle is resumed first.
#pragma once
#include "framework/lsigslot.h"
#include "tarko/containers/larray.h"
#include "ui/lui.h"

namespace Tarko_lib {

class MenuNodeData;
class QLGameWorld;
class QLMenuWidget;

// The colour scheme for the light Sudoku backdrop at the help screen's next activation; the hint
// screen sets it while it is open over Sudoku. Logs "Help hack: %d\n".
void WiiSudokuHelpHack(bool on);

class QLHelpUI : public lUI, public lHasSlots<> {
public:
    // The help of one puzzle: its item's menu index, its title and three page lists.
    struct PuzzleHelp {
        int id;
        int scriptId;
        lArray<int> ruleList;
        lArray<int> howList;
        lArray<int> hintList;
    };
    // The help of one game mode.
    struct ModeHelp {
        int id;
        int scriptId;
        lArray<int> descripList;
        lArray<int> howList;
        lArray<int> scoringList;
    };

    explicit QLHelpUI(QLGameWorld* world);
    ~QLHelpUI() override;

    // The widget (back allowed at the root, no help button) and the menu tree; the page lists.
    void Init() override;
    void Deinit() override;
    // Starts at the help root in topic mode.
    void Activate(lUILayer* layer) override;
    void Deactivate(lUILayer*) override {}
    lUIWidget* GetScreen() override;
    void Tick(float) override {}

    void OnSelect(int menuIdx);
    void OnHighlight(int) {}
    void OnStateChange(int menuIdx, int state);
    void OnBack();

    QLMenuWidget* m_menuWidget = nullptr;
    MenuNodeData* m_nodes = nullptr;
    lUILayer* m_layer = nullptr;
    int m_helpMode = 0;  // 0 topic lists, 1 a puzzle's pages, 2 a mode's pages
    int m_helpId = -1;   // menu index of the chosen puzzle or mode
    QLGameWorld* m_world;
    lArray<PuzzleHelp> m_puzzleHelp;
    lArray<ModeHelp> m_modeHelp;
    lArray<int> m_profileHelp;
    lArray<int> m_hintHelp;

private:
    // The title and the three page lists of the puzzle or mode record of that menu index.
    bool FindRecord(int id, int& scriptId, const lArray<int>* lists[3]) const;
    // The page list a page node shows in the current mode, or null.
    const lArray<int>* PageList(int menuIdx) const;
};

} // namespace Tarko_lib
