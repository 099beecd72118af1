// The help screen: its page lists, the topic and page navigation and the way out.
#include "qlhelpui.h"

#include <strings.h>

#include <initializer_list>

#include "qlgameworld.h"
#include "qlmenudata.h"
#include "qlmenuwidget.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

namespace {

bool s_sudokuHelp = false;

// Menu indices of the help tree.
constexpr int kHelpRoot = 52;
constexpr int kPuzzleList = 53, kFirstPuzzle = 54, kLastPuzzle = 57;
constexpr int kModeList = 58, kFirstMode = 59, kLastMode = 63;
constexpr int kPuzzlePages = 64;  // its pages 65 rules, 66 how to play, 67 hints
constexpr int kModePages = 68;    // its pages 69 description, 70 how to play, 71 scoring
constexpr int kProfilePages = 72, kHintPages = 73;
// "Choose a topic to find out more": the help of the rows that lead to a topic.
constexpr int kChooseTopicText = 136;

void Fill(lArray<int>& list, std::initializer_list<int> ids) {
    for (int id : ids) list.Push(id);
}

void SetPages(lMenuNode* node, const lArray<int>& list) {
    node->m_numStates = list.Size();
    node->m_currentState = 0;
}

} // namespace

void WiiSudokuHelpHack(bool on) {
    lLogFmt("Help hack: %d\n", on ? 1 : 0);
    s_sudokuHelp = on;
}

QLHelpUI::QLHelpUI(QLGameWorld* world) : m_world(world) {}

QLHelpUI::~QLHelpUI() {
    delete m_menuWidget;
    delete m_nodes;
}

void QLHelpUI::Init() {
    m_menuWidget = new QLMenuWidget;
    m_nodes = new MenuNodeData;
    m_menuWidget->SetAllowBackAtRoot(true);
    m_menuWidget->SetShowHelp(false);
    m_menuWidget->SignalSelect.Connect(this, &QLHelpUI::OnSelect);
    m_menuWidget->SignalHighlight.Connect(this, &QLHelpUI::OnHighlight);
    m_menuWidget->SignalBack.Connect(this, &QLHelpUI::OnBack);
    m_menuWidget->SignalStateChange.Connect(this, &QLHelpUI::OnStateChange);

    // The lists of puzzles and of modes are topics too: their rows carry the topic rows' help, so
    // that they show it on the panel beside them as every other page of the screen does, rather
    // than leave the right half of the screen empty.
    for (int i = kFirstPuzzle; i <= kLastMode; ++i)
        if (i != kModeList) m_nodes->GetNode(i)->m_helpId = kChooseTopicText;

    Fill(m_hintHelp, {284, 285, 286});
    SetPages(m_nodes->GetNode(kHintPages), m_hintHelp);
    Fill(m_profileHelp, {281, 282, 283});
    SetPages(m_nodes->GetNode(kProfilePages), m_profileHelp);

    struct PuzzleTexts {
        int id, scriptId;
        std::initializer_list<int> rules, how, hints;
    };
    const PuzzleTexts puzzles[] = {
        {54, 54, {148, 187, 188}, {152, 153, 154}, {162}},                                      // Crossword
        {55, 56, {166, 167, 187, 188}, {172, 173, 174, 175}, {184, 185, 186}},                  // Fitword
        {56, 58, {189, 190}, {194, 195, 196}, {203, 204, 205}},                                 // Wordsearch
        {57, 60, {206, 207, 208}, {218, 219, 220, 221, 223, 224, 225, 226}, {238, 239, 240}},  // Sudoku
    };
    for (const PuzzleTexts& p : puzzles) {
        m_puzzleHelp.Push(PuzzleHelp{p.id, p.scriptId, {}, {}, {}});
        Fill(m_puzzleHelp.Last().ruleList, p.rules);
        Fill(m_puzzleHelp.Last().howList, p.how);
        Fill(m_puzzleHelp.Last().hintList, p.hints);
    }
    const PuzzleTexts modes[] = {
        {59, 44, {241}, {242, 243, 244, 245}, {246, 247, 248, 249}},                              // Tournament
        {60, 46, {250}, {251, 252, 253, 254}, {255, 256, 257, 258, 259}},                         // Quick Blast
        {61, 48, {260}, {261}, {262}},                                                            // Simply Puzzle
        {62, 50, {263}, {264, 265, 266, 267}, {268}},                                             // Fast and Fun
        {63, 52, {269}, {270, 271, 272, 273, 274, 275, 276, 277, 278}, {279, 280}},               // Head to Head
    };
    for (const PuzzleTexts& m : modes) {
        m_modeHelp.Push(ModeHelp{m.id, m.scriptId, {}, {}, {}});
        Fill(m_modeHelp.Last().descripList, m.rules);
        Fill(m_modeHelp.Last().howList, m.how);
        Fill(m_modeHelp.Last().scoringList, m.hints);
    }
}

void QLHelpUI::Deinit() {
    m_menuWidget->SignalSelect.Disconnect(this, &QLHelpUI::OnSelect);
    m_menuWidget->SignalHighlight.Disconnect(this, &QLHelpUI::OnHighlight);
    m_menuWidget->SignalBack.Disconnect(this, &QLHelpUI::OnBack);
    m_menuWidget->SignalStateChange.Disconnect(this, &QLHelpUI::OnStateChange);
    delete m_nodes;
    m_nodes = nullptr;
    delete m_menuWidget;
    m_menuWidget = nullptr;
}

void QLHelpUI::Activate(lUILayer* layer) {
    m_layer = layer;
    m_menuWidget->GetMenu()->SetNode(m_nodes->GetNode(kHelpRoot));
    m_helpMode = 0;
    m_helpId = -1;
    m_menuWidget->SetSudokuMode(s_sudokuHelp);
}

lUIWidget* QLHelpUI::GetScreen() { return m_menuWidget; }

bool QLHelpUI::FindRecord(int id, int& scriptId, const lArray<int>* lists[3]) const {
    for (int i = 0; i < m_puzzleHelp.Size(); ++i) {
        const PuzzleHelp& record = m_puzzleHelp(i);
        if (record.id != id) continue;
        scriptId = record.scriptId;
        lists[0] = &record.ruleList;
        lists[1] = &record.howList;
        lists[2] = &record.hintList;
        return true;
    }
    for (int i = 0; i < m_modeHelp.Size(); ++i) {
        const ModeHelp& record = m_modeHelp(i);
        if (record.id != id) continue;
        scriptId = record.scriptId;
        lists[0] = &record.descripList;
        lists[1] = &record.howList;
        lists[2] = &record.scoringList;
        return true;
    }
    return false;
}

void QLHelpUI::OnSelect(int menuIdx) {
    const bool mode = menuIdx >= kFirstMode && menuIdx <= kLastMode;
    const bool puzzle = menuIdx >= kFirstPuzzle && menuIdx <= kLastPuzzle;
    if (!mode && !puzzle) return;
    m_helpMode = mode ? 2 : 1;
    m_helpId = menuIdx;
    const int root = mode ? kModePages : kPuzzlePages;
    int title = 0;
    const lArray<int>* lists[3];
    if (FindRecord(menuIdx, title, lists)) {
        // The page root is titled with the topic's name; its three page nodes get their counts.
        m_nodes->GetNode(root)->m_scriptId = title;
        for (int k = 0; k < 3; ++k) SetPages(m_nodes->GetNode(root + 1 + k), *lists[k]);
    }
    m_menuWidget->GetMenu()->SetNode(m_nodes->GetNode(root));
}

const lArray<int>* QLHelpUI::PageList(int menuIdx) const {
    if (menuIdx == kHintPages) return &m_hintHelp;
    if (menuIdx == kProfilePages) return &m_profileHelp;
    if (m_helpMode != 1 && m_helpMode != 2) return nullptr;
    const int first = (m_helpMode == 1 ? kPuzzlePages : kModePages) + 1;
    int title = 0;
    const lArray<int>* lists[3];
    if (menuIdx < first || menuIdx > first + 2 || !FindRecord(m_helpId, title, lists)) return nullptr;
    return lists[menuIdx - first];
}

// Only the node that changed names its new page, and only a page its list has: the lists are
// of different lengths, so one node's state says nothing about another's.
void QLHelpUI::OnStateChange(int menuIdx, int state) {
    const lArray<int>* list = PageList(menuIdx);
    if (!list || state < 0 || state >= list->Size()) return;
    m_nodes->GetNode(menuIdx)->m_helpId = (*list)(state);
}

void QLHelpUI::OnBack() {
    if (m_helpMode == 1 || m_helpMode == 2) {
        const int list = m_helpMode == 1 ? kPuzzleList : kModeList;
        m_helpMode = 0;
        m_helpId = -1;
        m_menuWidget->GetMenu()->SetNode(m_nodes->GetNode(list));
        return;
    }
    if (!m_layer) return;
    const int count = m_layer->GetNumUIs();
    if (count >= 2) {
        lUI* below = m_layer->GetUI(count - 2);
        if (below && strcasecmp(below->GetId(), "game") == 0 && m_world) {
            if (QLSubGame* subGame = m_world->GetCurrentSubGame()) subGame->ResumePuzzle();
        }
    }
    m_layer->RemoveUI(this);
}

} // namespace Tarko_lib
