// The menu cursor.
#include "framework/lmenu.h"

namespace Tarko_lib {

lMenuNode::lMenuNode(int scriptId, int helpId, int numStates, int menuIdx, lMenuNode* child)
    : m_scriptId(scriptId), m_helpId(helpId), m_numStates(numStates), m_currentState(0), m_currentChild(0),
      m_menuIdx(menuIdx), m_parent(nullptr), m_bHide(false), m_bVolumeBars(false) {
    if (child) AddChild(child);
}

void lMenuNode::AddChild(lMenuNode* child) {
    m_childList.Push(child);
    child->m_parent = this;
}

lMenuNode* lMenu::FindNodeById(lMenuNode* start, int id) {
    if (!start) return nullptr;
    if (start->m_menuIdx == id) return start;
    for (int i = 0; i < start->m_childList.Size(); ++i) {
        if (lMenuNode* found = FindNodeById(start->m_childList(i), id)) return found;
    }
    return nullptr;
}

namespace {

// The next child from i in direction step (+1 or -1) that is not hidden. Without looping the
// highlight stops at the ends and stays where it was when only hidden children lie beyond;
// with looping it goes round, and stays where it was when every other child is hidden.
int moveHighlight(const lMenuNode* page, int i, int step, bool loop) {
    int n = page->m_childList.Size();
    if (loop) {
        for (int k = 1; k < n; ++k) {
            int j = ((i + step * k) % n + n) % n;
            if (!page->m_childList(j)->m_bHide) return j;
        }
        return i;
    }
    int j = i + step;
    if (j < 0 || j >= n) return i;
    while (page->m_childList(j)->m_bHide) {
        j += step;
        if (j < 0 || j >= n) return i;
    }
    return j;
}

} // namespace

void lMenu::DoAction(lMenuAction action) {
    lMenuNode* page = m_currentNode;
    if (!page) return;
    int i = page->m_currentChild;
    int n = page->m_childList.Size();
    bool onChild = i >= 0 && i < n;
    lMenuNode* child = onChild ? page->m_childList(i) : nullptr;
    bool hasChildren = child && child->m_childList.Size() > 0;

    switch (action) {
    case L_MENU_SELECT:
        if (!child) return;
        if (!hasChildren && child->m_numStates > 0) {
            if (++child->m_currentState >= child->m_numStates) child->m_currentState = 0;
            return;
        }
        m_lastNode = page;
        m_currentNode = child;
        return;
    case L_MENU_BACK:
        if (!page->m_parent) return;
        m_lastNode = page;
        m_currentNode = page->m_parent;
        return;
    case L_MENU_PREVIOUS:
    case L_MENU_NEXT:
        if (!onChild) return;
        page->m_currentChild = moveHighlight(page, i, action == L_MENU_NEXT ? 1 : -1, m_bLoopChildren);
        return;
    case L_MENU_DECREASE:
        if (!child || hasChildren || child->m_numStates <= 0 || child->m_currentState <= 0) return;
        --child->m_currentState;
        return;
    case L_MENU_INCREASE:
        if (!child || hasChildren || child->m_numStates <= 0 || child->m_currentState >= child->m_numStates - 1) return;
        ++child->m_currentState;
        return;
    }
}

} // namespace Tarko_lib
