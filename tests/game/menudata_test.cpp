// The menu tree: the node table, the links in their display order, the double listing of the
// language nodes and independent copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "qlmenudata.h"

using namespace Tarko_lib;

namespace {

// Lists the menu indices of a node's children in stored order, so comparing with a literal list
// checks both membership and order. A node without children gives an empty vector; the node itself
// must not be null.
std::vector<int> Children(const lMenuNode* node) {
    std::vector<int> list;
    for (int i = 0; i < node->m_childList.Size(); ++i) list.push_back(node->m_childList(i)->m_menuIdx);
    return list;
}

} // namespace

TEST(MenuNodeData, NodesCarryTheirTableRowAndIndex) {
    MenuNodeData data;
    ASSERT_EQ(74, data.m_nodeList.Size());
    for (int i = 0; i < 74; ++i) {
        const lMenuNode* node = data.GetNode(i);
        // The assert ends the test at a null node, because the checks below dereference it.
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(node, data.m_nodeList(i));
        EXPECT_EQ(i, node->m_menuIdx);
        EXPECT_EQ(0, node->m_currentState);
        EXPECT_EQ(0, node->m_currentChild);
        EXPECT_FALSE(node->m_bHide);
        EXPECT_FALSE(node->m_bVolumeBars);
    }
    // One expected table row: the node's index, then its m_scriptId, m_helpId and m_numStates. For
    // example {29, 128, 129, 6} expects node 29 to hold text 128, help 129 and six states.
    struct Row {
        int node, text, help, states;
    };
    const Row rows[] = {
        {0, 63, -1, 0},   {3, 2, 64, 0},     {11, 5, 64, 0},    {20, 121, -1, 0}, {21, 44, 241, 0},
        {26, 122, 123, 0}, {28, 36, -1, 3},  {29, 128, 129, 6}, {30, 126, 127, 6}, {31, 130, 131, 0},
        {34, 137, -1, 2}, {39, 507, 508, 0}, {42, 348, 348, 0}, {45, 534, 533, 0}, {47, 14, -1, 0},
        {51, 529, 165, 0}, {57, 60, -1, 0},  {65, 138, -1, 4},  {72, 146, -1, 4},  {73, 140, -1, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.node);
        EXPECT_EQ(r.text, data.GetNode(r.node)->m_scriptId);
        EXPECT_EQ(r.help, data.GetNode(r.node)->m_helpId);
        EXPECT_EQ(r.states, data.GetNode(r.node)->m_numStates);
    }
    // Indices run from 0 to 73, so 74 is the first one past the end; both sides of the range must
    // give null.
    EXPECT_EQ(nullptr, data.GetNode(74));
    EXPECT_EQ(nullptr, data.GetNode(-1));
    EXPECT_EQ(63, data.GetNode(0)->m_scriptId) << "node 0 is the first language root";
}

TEST(MenuNodeData, ListsInDisplayOrder) {
    MenuNodeData data;
    struct List {
        int parent;
        std::vector<int> children;
    };
    const List lists[] = {
        {0, {3, 4, 5, 6, 7, 8}}, {1, {9, 10, 11}},        {2, {3, 4, 5, 6, 7}},     {12, {13, 14, 15, 16}},
        {17, {18, 19}},          {20, {21, 22, 23, 24, 25, 26}}, {26, {29, 30, 31}}, {27, {34}},
        {31, {32, 33}},          {35, {36, 37, 40, 39, 38, 41}}, {41, {43, 44}},     {45, {46, 47}},
        {48, {49, 50, 51}},      {52, {53, 58, 72, 73}},  {53, {54, 55, 56, 57}},   {58, {59, 60, 61, 62, 63}},
        {64, {65, 66, 67}},      {68, {69, 70, 71}},
    };
    for (const List& l : lists) {
        SCOPED_TRACE(l.parent);
        EXPECT_EQ(l.children, Children(data.GetNode(l.parent)));
    }
    // Every node that stands in a list names a parent that lists it; the rest are roots or
    // stand nowhere.
    for (int i = 0; i < 74; ++i) {
        const lMenuNode* node = data.GetNode(i);
        // Roots and unlisted nodes have no parent to look in, and Children would dereference the
        // null.
        if (!node->m_parent) continue;
        const std::vector<int> siblings = Children(node->m_parent);
        EXPECT_NE(siblings.end(), std::find(siblings.begin(), siblings.end(), i)) << i;
    }
    for (int root : {0, 1, 2, 12, 17, 20, 27, 28, 35, 42, 45, 48, 52, 64, 68})
        EXPECT_EQ(nullptr, data.GetNode(root)->m_parent) << root;
    // Unlike a root such as 20, these two have no children either, and the search through all 74
    // child lists must not find them.
    for (int loose : {28, 42}) {
        EXPECT_TRUE(Children(data.GetNode(loose)).empty());
        for (int i = 0; i < 74; ++i) {
            const std::vector<int> list = Children(data.GetNode(i));
            EXPECT_EQ(list.end(), std::find(list.begin(), list.end(), loose)) << loose << " under " << i;
        }
    }
}

// Nodes 3 to 7 stand under both node 0 and node 2; the later link names node 2 as parent.
TEST(MenuNodeData, TheLanguageNodesAreListedTwice) {
    MenuNodeData data;
    lMenuNode* spanish = data.GetNode(5);
    EXPECT_EQ(data.GetNode(2), spanish->m_parent);
    EXPECT_EQ(spanish, data.GetNode(0)->m_childList(2));
    // Both lists hold 5 at position 2, and the pointers must match: it is one shared node, not a
    // copy for each parent.
    EXPECT_EQ(spanish, data.GetNode(2)->m_childList(2));
    EXPECT_EQ(data.GetNode(0), data.GetNode(8)->m_parent) << "Dutch stands under node 0 only";
}

TEST(MenuNodeData, EachCopyIsItsOwn) {
    // Both trees exist before the writes, so a node shared between them would show the changed
    // value in the other tree.
    MenuNodeData main, other;
    main.GetNode(31)->m_bHide = true;
    main.GetNode(29)->m_currentState = 4;
    EXPECT_FALSE(other.GetNode(31)->m_bHide);
    EXPECT_EQ(0, other.GetNode(29)->m_currentState);
    // Position 0 under node 26 is node 29 in both trees. The pointers must differ, or one tree's
    // child links would lead into the other's nodes.
    EXPECT_NE(main.GetNode(26)->m_childList(0), other.GetNode(26)->m_childList(0));
}
