// Menus: a tree of nodes (pages and items; an item may carry a small cycle of states instead of
// a page below it) and a cursor over it that applies the menu actions.
//
// Nodes own nothing: the game builds its tree once and several cursors point into it.
#pragma once
#include "tarko/containers/larray.h"

namespace Tarko_lib {

enum lMenuAction {
    L_MENU_SELECT = 0,
    L_MENU_BACK = 1,
    L_MENU_PREVIOUS = 2,
    L_MENU_NEXT = 3,
    L_MENU_DECREASE = 4,
    L_MENU_INCREASE = 5,
};

class lMenuNode {
public:
    // A non-null child becomes the only child, with this node as its parent.
    lMenuNode(int scriptId, int helpId, int numStates, int menuIdx, lMenuNode* child);

    // Appends child (twice when added twice) and makes this node its parent.
    void AddChild(lMenuNode* child);

    int m_scriptId;     // text id of the label
    int m_helpId;       // text id of the help line
    int m_numStates;    // 0 or less: no states
    int m_currentState;
    int m_currentChild;  // the highlighted child of this page
    int m_menuIdx;       // what the game does with the node; the key of GetNodeById
    lArray<lMenuNode*> m_childList;
    lMenuNode* m_parent;
    bool m_bHide;        // skipped by the cursor
    bool m_bVolumeBars;  // the game draws the state as volume bars
};

class lMenu {
public:
    lMenu() : m_currentNode(nullptr), m_lastNode(nullptr), m_branchIdx(0), m_bLoopChildren(false) {}

    // The page shown; m_lastNode stays as it is.
    void SetNode(lMenuNode* node) { m_currentNode = node; }
    lMenuNode* GetCurrentNode() const { return m_currentNode; }

    // The first node whose m_menuIdx is id, in pre-order from the current page (the page
    // itself, then each child followed by its subtree); null when there is none.
    lMenuNode* GetNodeById(int id) const { return m_currentNode ? FindNodeById(m_currentNode, id) : nullptr; }
    static lMenuNode* FindNodeById(lMenuNode* start, int id);

    // Select enters the highlighted child or steps its state round; back goes to the page
    // above; previous and next move the highlight over hidden children, stopping at the ends
    // (wrapping when m_bLoopChildren is set); decrease and increase move a state without
    // wrapping. Nothing happens without a current page, and previous and next do nothing on a
    // page without children.
    void DoAction(lMenuAction action);

    lMenuNode* m_currentNode;
    lMenuNode* m_lastNode;  // the page shown before the last move between pages
    int m_branchIdx;
    bool m_bLoopChildren;
};

} // namespace Tarko_lib
