// The game's menu tree: 74 menu nodes (pages and items of the main, pause, options, language,
// hint and help menus), each with a text id, a help-text id, a number of states and a menu index
// equal to its position. Every list-menu screen builds a private copy, points its menu widget at
// one of the roots and afterwards acts only on the menu indices the widget reports; a screen may
// change fields of its own nodes (states, text ids, hidden flags, page counts) freely.
//
// Roots: 0 and 1 (language lists), 20 with its options page 26 (main menu), 35 with its options
// page 41 and the confirmation root 45 (pause menu), 48 (hint screen), 52 and the page roots 64
// and 68 (help screen). Nodes 2, 12, 17, 27, 28 and 42 are built and linked but shown by no
// screen. Nodes 3 to 7 stand in the lists of both node 0 and node 2; their parent is node 2.
#pragma once
#include "framework/lmenu.h"
#include "tarko/containers/larray.h"

namespace Tarko_lib {

class MenuNodeData {
public:
    static constexpr int kNumNodes = 74;

    // Builds and links the 74 nodes.
    MenuNodeData();
    // Frees the nodes.
    ~MenuNodeData();
    MenuNodeData(const MenuNodeData&) = delete;
    MenuNodeData& operator=(const MenuNodeData&) = delete;

    // Node i, or null for an index outside 0 to 73.
    lMenuNode* GetNode(int i) const;

    lArray<lMenuNode*> m_nodeList;  // position i holds the node of menu index i; owned
};

} // namespace Tarko_lib
