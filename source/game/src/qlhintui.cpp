/*
 * Lets the player choose a kind of hint and reports it through PerformHintSignal, with -1 for
 * going back. Init has to run before Activate, SetPuzzleType and SetHintsLeft, which use the
 * widget and nodes it creates. The two setters prepare the help texts and the disabled rows, and
 * the widget's signals then drive the On methods. SetPuzzleType also switches the help screen's
 * Sudoku look on or off, and leaving by choice or by back switches it off.
 */
#include "qlhintui.h"

#include "framework/ltext.h"
#include "qlgametypes.h"
#include "qlhelpui.h"
#include "qlmenudata.h"
#include "qlmenuwidget.h"
#include "tarko/containers/lstring.h"
#include "tarko/platform/llog.h"
#include "ui/lui.h"

namespace Tarko_lib {

namespace {

// The help texts of the three kinds, by puzzle type.
struct KindHelp {
    int type;
    // Indexed by kind, in the order of the nodes from kFirstKindNode on.
    int ids[QLHintUI::kNumKinds];
};
// A type without a row here keeps whatever help ids the nodes already have.
constexpr KindHelp kKindHelp[] = {
    {QL_PUZZLE_FITWORD, {184, 185, 186}},
    {QL_PUZZLE_WORDSEARCH, {203, 204, 205}},
    {QL_PUZZLE_SUDOKU, {238, 239, 240}},
};

} // namespace

QLHintUI::QLHintUI() = default;

QLHintUI::~QLHintUI() { Deinit(); }

// A second call returns at once, so the signals aren't connected twice.
void QLHintUI::Init() {
    if (m_widget) return;
    lClass* record = QLMenuWidget::StaticClass();
    m_widget = static_cast<QLMenuWidget*>(record->m_classConstructor(lObject::Allocate(record, nullptr, nullptr)));
    m_nodes = new MenuNodeData;
    m_widget->SetAllowBackAtRoot(true);
    m_widget->SetShowHelp(true);
    m_widget->SignalSelect.Connect(this, &QLHintUI::OnSelect);
    m_widget->SignalHighlight.Connect(this, &QLHintUI::OnHighlight);
    m_widget->SignalBack.Connect(this, &QLHintUI::OnBack);
    m_widget->SignalHelp.Connect(this, &QLHintUI::OnHelp);
}

void QLHintUI::Deinit() {
    // The destructor runs Deinit too: what is released here is cleared, so a second call is
    // harmless.
    if (m_widget) {
        // Disconnected while the widget still exists, since the signals are its members.
        m_widget->SignalSelect.Disconnect(this, &QLHintUI::OnSelect);
        m_widget->SignalHighlight.Disconnect(this, &QLHintUI::OnHighlight);
        m_widget->SignalBack.Disconnect(this, &QLHintUI::OnBack);
        m_widget->SignalHelp.Disconnect(this, &QLHintUI::OnHelp);
        delete m_widget;
        m_widget = nullptr;
    }
    delete m_nodes;
    m_nodes = nullptr;
}

// Starts on the first kind that has hints left, by the counts SetHintsLeft stored last: 0, 2, 1
// selects child 1. If all are used up, child 0 stays selected.
void QLHintUI::Activate(lUILayer* layer) {
    m_layer = layer;
    lMenuNode* root = m_nodes->GetNode(kMenuNode);
    m_widget->GetMenu()->SetNode(root);
    root->m_currentChild = 0;
    for (int kind = 0; kind < kNumKinds; ++kind)
        if (m_hints[kind] > 0) {
            root->m_currentChild = kind;
            break;
        }
    m_choice = -1;
    m_state = 0;
    m_widget->Debounce();
}

void QLHintUI::Deactivate(lUILayer*) {}
lUIWidget* QLHintUI::GetScreen() { return m_widget; }
void QLHintUI::Tick(float) {}

void QLHintUI::SetPuzzleType(int type) {
    const bool sudoku = type == QL_PUZZLE_SUDOKU;
    lLogFmt(sudoku ? "SetPuzzleType Sudoku\n" : "SetPuzzleType NON Sudoku\n");
    m_widget->SetSudokuMode(sudoku);
    lLogFmt(sudoku ? "Sudoku help\n" : "Non-sudoku help\n");
    WiiSudokuHelpHack(sudoku);
    for (const KindHelp& help : kKindHelp)
        if (help.type == type)
            for (int kind = 0; kind < kNumKinds; ++kind) m_nodes->GetNode(kFirstKindNode + kind)->m_helpId = help.ids[kind];
}

void QLHintUI::SetPuzzleDifficulty(int) {}

// Expects kNumKinds counts, which it copies.
void QLHintUI::SetHintsLeft(const int* hints) {
    for (int kind = 0; kind < kNumKinds; ++kind) m_hints[kind] = hints[kind];
    m_widget->GetMenu()->SetNode(m_nodes->GetNode(kMenuNode));
    // Rows disabled for earlier counts are enabled first; otherwise a kind that has hints again
    // would stay disabled.
    m_widget->EnableAllItems();
    for (int kind = 0; kind < kNumKinds; ++kind) m_nodes->GetNode(kFirstKindNode + kind)->m_bHide = false;
    for (int kind = 0; kind < kNumKinds; ++kind)
        if (m_hints[kind] < 1) {
            lLogFmt("Disabling menu items %d\n", kind);
            m_widget->DisableItem(kFirstKindNode + kind);
        }
}

// For a kind with no hints, or a row that isn't a kind, the text stays empty and replaces the
// previous row's count.
void QLHintUI::OnHighlight(int menuIndex) {
    const int kind = menuIndex - kFirstKindNode;
    lString text;
    if (kind >= 0 && kind < kNumKinds && m_hints[kind] > 0) text.Format("%s %d", lText::Text(kHintsLeftText), m_hints[kind]);
    m_widget->SetHintRemainText(text);
}

void QLHintUI::OnSelect(int menuIndex) {
    lLogFmt("QLHintUI::OnSelect\n");
    // A choice has already been made since Activate, so the signal isn't sent a second time.
    if (m_state != 0) {
        m_state = 1;
        return;
    }
    // A used-up kind leads back to the list and sends no signal.
    if (m_widget->IsItemDisabled(menuIndex)) {
        m_widget->GetMenu()->SetNode(m_nodes->GetNode(kMenuNode));
        return;
    }
    const int kind = menuIndex - kFirstKindNode;
    // A row outside the kinds leaves m_choice at the -1 set by Activate, which reports the same as
    // going back.
    if (kind >= 0 && kind < kNumKinds) m_choice = kind;
    // Leaving ends the Sudoku look of the help screen, as back does: a help screen opened later
    // from the menus would draw dark texts on dark buttons.
    WiiSudokuHelpHack(false);
    PerformHintSignal(m_choice);
    if (m_layer) m_layer->RemoveUI(this);
    m_state = 1;
}

void QLHintUI::OnBack() {
    lLogFmt("OnBack\n");
    WiiSudokuHelpHack(false);
    PerformHintSignal(-1);
    if (m_layer) m_layer->RemoveUI(this);
}

// The hint screen stays on the layer beneath the help screen, so its choice remains open.
void QLHintUI::OnHelp() {
    lUIManager* manager = GetUIManager();
    lUI* help = manager ? manager->FindUI("help_menu") : nullptr;
    if (help && m_layer) m_layer->PushUI(help);
}

} // namespace Tarko_lib
