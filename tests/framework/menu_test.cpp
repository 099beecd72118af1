// The menu cursor: sequences of menu actions over a small tree, the search by id, and the
// looping highlight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/lmenu.h"

using namespace Tarko_lib;

namespace {

// root (100)
//   0 sound: 3 states (1)
//   1 options page (2): volume (20), music (21)
//   2 hidden (3)
//   3 play, neither children nor states (4)
//   4 hidden (5)
class MenuTest : public ::testing::Test {
protected:
    MenuTest()
        : root(0, 0, 0, 100, nullptr), sound(0, 0, 3, 1, nullptr), volume(0, 0, 0, 20, nullptr),
          music(0, 0, 0, 21, nullptr), options(0, 0, 0, 2, &volume), hidden(0, 0, 0, 3, nullptr),
          play(0, 0, 0, 4, nullptr), hiddenLast(0, 0, 0, 5, nullptr) {
        options.AddChild(&music);
        for (lMenuNode* n : {&sound, &options, &hidden, &play, &hiddenLast}) root.AddChild(n);
        hidden.m_bHide = hiddenLast.m_bHide = true;
        menu.SetNode(&root);
    }

    lMenuNode root, sound, volume, music, options, hidden, play, hiddenLast;
    lMenu menu;
};

TEST_F(MenuTest, ActionSequence) {
    struct Step {
        lMenuAction action;
        int page;   // m_menuIdx of the page shown afterwards
        int child;  // that page's highlighted child
        int state;  // the sound item's state
    };
    const Step steps[] = {
        {L_MENU_SELECT, 100, 0, 1},   // a state item steps its state and keeps the page
        {L_MENU_SELECT, 100, 0, 2},
        {L_MENU_SELECT, 100, 0, 0},   // and wraps
        {L_MENU_DECREASE, 100, 0, 0}, // no wrap down
        {L_MENU_INCREASE, 100, 0, 1},
        {L_MENU_INCREASE, 100, 0, 2},
        {L_MENU_INCREASE, 100, 0, 2}, // no wrap up
        {L_MENU_DECREASE, 100, 0, 1},
        {L_MENU_PREVIOUS, 100, 0, 1}, // the first child stays first
        {L_MENU_NEXT, 100, 1, 1},
        {L_MENU_INCREASE, 100, 1, 1}, // a page has no state
        {L_MENU_SELECT, 2, 0, 1},     // into the page
        {L_MENU_NEXT, 2, 1, 1},
        {L_MENU_NEXT, 2, 1, 1},       // the last child stays last
        {L_MENU_BACK, 100, 1, 1},     // back to the page with its highlight as it was
        {L_MENU_BACK, 100, 1, 1},     // the root has nothing above
        {L_MENU_NEXT, 100, 3, 1},     // over the hidden child
        {L_MENU_NEXT, 100, 3, 1},     // only a hidden child beyond: stays
        {L_MENU_SELECT, 4, 0, 1},     // an item without children or states becomes the page
        {L_MENU_NEXT, 4, 0, 1},       // a page without children: nothing moves
        {L_MENU_PREVIOUS, 4, 0, 1},
        {L_MENU_SELECT, 4, 0, 1},
        {L_MENU_DECREASE, 4, 0, 1},
        {L_MENU_BACK, 100, 3, 1},
        {L_MENU_PREVIOUS, 100, 1, 1}, // over the hidden child, backwards
    };
    int n = 0;
    for (const Step& s : steps) {
        lMenuNode* before = menu.GetCurrentNode();
        menu.DoAction(s.action);
        ++n;
        ASSERT_NE(menu.GetCurrentNode(), nullptr);
        EXPECT_EQ(menu.GetCurrentNode()->m_menuIdx, s.page) << "step " << n;
        EXPECT_EQ(menu.GetCurrentNode()->m_currentChild, s.child) << "step " << n;
        EXPECT_EQ(sound.m_currentState, s.state) << "step " << n;
        if (menu.GetCurrentNode() != before) {
            EXPECT_EQ(menu.m_lastNode, before) << "step " << n;
        }
    }
}

TEST_F(MenuTest, SelectBeyondTheChildrenDoesNothing) {
    root.m_currentChild = 7;
    for (lMenuAction a : {L_MENU_SELECT, L_MENU_NEXT, L_MENU_PREVIOUS, L_MENU_DECREASE, L_MENU_INCREASE}) {
        menu.DoAction(a);
        EXPECT_EQ(menu.GetCurrentNode(), &root);
        EXPECT_EQ(root.m_currentChild, 7);
    }
    lMenu empty;
    empty.DoAction(L_MENU_SELECT);
    EXPECT_EQ(empty.GetCurrentNode(), nullptr);
}

TEST_F(MenuTest, NodesFoundInPreOrderFromTheCurrentPage) {
    music.m_menuIdx = 100;  // the page itself comes first
    EXPECT_EQ(menu.GetNodeById(100), &root);
    EXPECT_EQ(menu.GetNodeById(20), &volume);
    EXPECT_EQ(menu.GetNodeById(5), &hiddenLast) << "hidden nodes are found too";
    EXPECT_EQ(menu.GetNodeById(999), nullptr);
    menu.SetNode(&options);
    EXPECT_EQ(menu.GetNodeById(100), &music) << "only below the current page";
    EXPECT_EQ(menu.GetNodeById(1), nullptr);
    EXPECT_EQ(lMenu::FindNodeById(&root, 100), &root);
    EXPECT_EQ(lMenu::FindNodeById(&hidden, 20), nullptr);
    EXPECT_EQ(lMenu().GetNodeById(100), nullptr);

    lMenuNode twice(0, 0, 0, 9, nullptr);
    twice.AddChild(&volume);
    twice.AddChild(&volume);
    EXPECT_EQ(twice.m_childList.Size(), 2);
    EXPECT_EQ(volume.m_parent, &twice);
}

TEST_F(MenuTest, ALoopingHighlightGoesRoundOverHiddenChildren) {
    menu.m_bLoopChildren = true;
    struct Step {
        lMenuAction action;
        int child;
    };
    const Step steps[] = {
        {L_MENU_PREVIOUS, 3}, // from the first, round to the last visible
        {L_MENU_NEXT, 0},     // from the last visible, round to the first
        {L_MENU_NEXT, 1},
        {L_MENU_NEXT, 3},
    };
    for (const Step& s : steps) {
        menu.DoAction(s.action);
        EXPECT_EQ(root.m_currentChild, s.child);
    }
    sound.m_bHide = options.m_bHide = true;
    menu.DoAction(L_MENU_NEXT);
    EXPECT_EQ(root.m_currentChild, 3) << "the only visible child stays highlighted";
}

} // namespace
