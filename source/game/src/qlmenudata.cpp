// The game's menu tree: the node table and the order in which the lists are linked.
#include "qlmenudata.h"

namespace Tarko_lib {

namespace {

constexpr int kNone = -1;

struct NodeRecord {
    int scriptId;
    int helpId;
    int numStates;
};

// Text id, help-text id and number of states of node i.
constexpr NodeRecord kNodes[MenuNodeData::kNumNodes] = {
    {63, kNone, 0},   {63, kNone, 0},   {63, kNone, 0},   {2, 64, 0},       {3, 64, 0},       // 0-4
    {4, 64, 0},       {5, 64, 0},       {6, 64, 0},       {7, 64, 0},       {8, 64, 0},       // 5-9
    {9, 64, 0},       {5, 64, 0},       {76, 77, 0},      {81, 85, 0},      {82, 85, 0},      // 10-14
    {83, 85, 0},      {84, 85, 0},      {67, 68, 0},      {69, kNone, 0},   {70, kNone, 0},   // 15-19
    {121, kNone, 0},  {44, 241, 0},     {46, 250, 0},     {48, 260, 0},     {50, 263, 0},     // 20-24
    {52, 269, 0},     {122, 123, 0},    {135, 136, 0},    {36, kNone, 3},   {128, 129, 6},    // 25-29
    {126, 127, 6},    {130, 131, 0},    {13, 132, 0},     {14, 132, 0},     {137, kNone, 2},  // 30-34
    {337, kNone, 0},  {338, 339, 0},    {340, 341, 0},    {342, 343, 0},    {507, 508, 0},    // 35-39
    {344, 345, 0},    {346, 347, 0},    {348, 348, 0},    {128, 129, 6},    {126, 127, 6},    // 40-44
    {534, 533, 0},    {13, 533, 0},     {14, kNone, 0},   {140, 284, 0},    {527, 162, 0},    // 45-49
    {528, 164, 0},    {529, 165, 0},    {135, 136, 0},    {137, 136, 0},    {54, kNone, 0},   // 50-54
    {56, kNone, 0},   {58, kNone, 0},   {60, kNone, 0},   {142, 136, 0},    {44, kNone, 0},   // 55-59
    {46, kNone, 0},   {48, kNone, 0},   {50, kNone, 0},   {52, kNone, 0},   {137, 136, 0},    // 60-64
    {138, kNone, 4},  {139, kNone, 4},  {140, kNone, 4},  {142, 136, 0},    {143, kNone, 4},  // 65-69
    {144, kNone, 4},  {145, kNone, 4},  {146, kNone, 4},  {140, kNone, 4},                    // 70-73
};

// Each list in display order, parent first; linked in this order, so the last list a node
// joins names its parent (nodes 3 to 7 end under node 2).
constexpr int kLinks[][8] = {
    {0, 3, 4, 5, 6, 7, 8, -1},   {1, 9, 10, 11, -1},        {2, 3, 4, 5, 6, 7, -1},
    {12, 13, 14, 15, 16, -1},    {17, 18, 19, -1},          {20, 21, 22, 23, 24, 25, 26, -1},
    {26, 29, 30, 31, -1},        {27, 34, -1},              {31, 32, 33, -1},
    {35, 36, 37, 40, 39, 38, 41, -1},  // Resume, Quit, Abandon, Abandon mode, Restart, Options
    {41, 43, 44, -1},            {45, 46, 47, -1},          {48, 49, 50, 51, -1},
    {52, 53, 58, 72, 73, -1},    {53, 54, 55, 56, 57, -1},  {58, 59, 60, 61, 62, 63, -1},
    {64, 65, 66, 67, -1},        {68, 69, 70, 71, -1},
};

} // namespace

MenuNodeData::MenuNodeData() {
    m_nodeList.SetSize(kNumNodes);
    for (int i = 0; i < kNumNodes; ++i)
        m_nodeList(i) = new lMenuNode(kNodes[i].scriptId, kNodes[i].helpId, kNodes[i].numStates, i, nullptr);
    for (const auto& list : kLinks)
        for (int k = 1; k < 8 && list[k] != -1; ++k) m_nodeList(list[0])->AddChild(m_nodeList(list[k]));
}

MenuNodeData::~MenuNodeData() {
    for (int i = 0; i < m_nodeList.Size(); ++i) delete m_nodeList(i);
}

lMenuNode* MenuNodeData::GetNode(int i) const {
    return i >= 0 && i < m_nodeList.Size() ? m_nodeList(i) : nullptr;
}

} // namespace Tarko_lib
