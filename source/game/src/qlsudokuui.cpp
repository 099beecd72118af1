/*
 * Stands between the UI manager and the sudoku widget. Init builds the widget and connects the
 * signals of the widget and its game. The handlers pass most of these on as this screen's own
 * signals, while a hint request opens the hint screen instead. SetPuzzle deals a puzzle, and the
 * calls after it go straight through to the widget or its game. They use m_widget unchecked, so
 * Init must come before them and Deinit after.
 */
#include "qlsudokuui.h"

#include "qlgametypes.h"
#include "qlhintui.h"
#include "qlsudoku.h"
#include "qlsudokuwidget.h"
#include "tarko/platform/llog.h"
#include "ui/lui.h"

namespace Tarko_lib {

namespace {

// Builds the widget through its class record: raw memory first, then the record's constructor run
// on that memory. The caller owns the result, and Deinit deletes it.
QLSudokuWidget* CreateWidget() {
    lClass* record = QLSudokuWidget::StaticClass();
    void* memory = lObject::Allocate(record, nullptr, nullptr);
    return static_cast<QLSudokuWidget*>(record->m_classConstructor(memory));
}

} // namespace

QLSudokuUI::~QLSudokuUI() { Deinit(); }

void QLSudokuUI::Init() {
    // A second call changes nothing, so a live widget is not replaced and its handlers are not
    // connected again.
    if (m_widget) return;
    m_widget = CreateWidget();
    m_widget->MenuSignal.Connect(this, &QLSudokuUI::OnMenu);
    m_widget->HintSignal.Connect(this, &QLSudokuUI::OnHint);
    m_widget->HelpSignal.Connect(this, &QLSudokuUI::OnHelp);
    QLSudoku* game = m_widget->GetSudoku();
    game->GameOverSignal.Connect(this, &QLSudokuUI::OnGameOver);
    game->ValidEntrySignal.Connect(this, &QLSudokuUI::OnValidEntry);
    game->InvalidEntrySignal.Connect(this, &QLSudokuUI::OnInvalidEntry);
}

void QLSudokuUI::Deinit() {
    if (!m_widget) return;
    m_widget->MenuSignal.Disconnect(this, &QLSudokuUI::OnMenu);
    m_widget->HintSignal.Disconnect(this, &QLSudokuUI::OnHint);
    m_widget->HelpSignal.Disconnect(this, &QLSudokuUI::OnHelp);
    QLSudoku* game = m_widget->GetSudoku();
    game->GameOverSignal.Disconnect(this, &QLSudokuUI::OnGameOver);
    game->ValidEntrySignal.Disconnect(this, &QLSudokuUI::OnValidEntry);
    game->InvalidEntrySignal.Disconnect(this, &QLSudokuUI::OnInvalidEntry);
    // A hint screen still open for this puzzle must not call back into a dead screen.
    if (lUIManager* manager = GetUIManager())
        if (QLHintUI* hint = static_cast<QLHintUI*>(manager->FindUI("hint_main")))
            hint->PerformHintSignal.Disconnect(this, &QLSudokuUI::OnPerformHint);
    // Deleted after the disconnects, because the widget's destructor also deletes the game whose
    // signals are used above.
    delete m_widget;
    m_widget = nullptr;
}

void QLSudokuUI::Activate(lUILayer* layer) { m_layer = layer; }
void QLSudokuUI::Deactivate(lUILayer*) {}
lUIWidget* QLSudokuUI::GetScreen() { return m_widget; }
void QLSudokuUI::Tick(float) {}

void QLSudokuUI::SetPuzzle(const SudokuData* sudoku, int gameMode) {
    // The game comes first: InitGridSizes reads the grid size from it to choose between the 6 and
    // 9 column layouts.
    m_widget->GetSudoku()->Init(sudoku, gameMode);
    m_widget->m_difficulty = sudoku->difficulty;
    m_widget->InitGridSizes();
}

void QLSudokuUI::Play() { m_widget->GetSudoku()->Play(); }
void QLSudokuUI::Reset() { m_widget->GetSudoku()->Reset(false); }
int QLSudokuUI::GetState() const { return m_widget->GetSudoku()->GetState(); }
float QLSudokuUI::GetTime() const { return m_widget->GetSudoku()->GetTime(); }
int QLSudokuUI::GetNumErrors() const { return m_widget->GetSudoku()->GetNumErrors(); }
int QLSudokuUI::GetPuzzleId() const { return m_widget->GetSudoku()->GetPuzzleId(); }
int QLSudokuUI::SavePuzzleState(u8* data, int dataSize) { return m_widget->GetSudoku()->SavePuzzleState(data, dataSize); }
int QLSudokuUI::LoadPuzzleState(const u8* data, int dataSize) {
    return m_widget->GetSudoku()->LoadPuzzleState(data, dataSize);
}
void QLSudokuUI::RemoveErrors() { m_widget->GetSudoku()->RemoveErrors(); }
bool QLSudokuUI::IsGridFull() const { return m_widget->GetSudoku()->IsGridFull(); }
bool QLSudokuUI::IsContinueScreenOpen() const { return m_widget->IsContinueScreenOpen(); }

void QLSudokuUI::OnGameOver() { GameOverSignal(); }
void QLSudokuUI::OnValidEntry() { ValidEntrySignal(); }
void QLSudokuUI::OnInvalidEntry() { InvalidEntrySignal(); }
void QLSudokuUI::OnMenu() { GamePauseSignal(); }
void QLSudokuUI::OnHelp() { HelpSignal(); }

// Fills in the hint screen before pushing it, and gives up when either that screen or a layer to
// push on is missing. The mode the widget sends along is not used.
void QLSudokuUI::OnHint(int) {
    lUIManager* manager = GetUIManager();
    QLHintUI* hint = manager ? static_cast<QLHintUI*>(manager->FindUI("hint_main")) : nullptr;
    if (!hint || !m_layer) {
        lLogFmt("QLSudokuUI: no hint screen to open\n");
        return;
    }
    QLSudoku* game = m_widget->GetSudoku();
    hint->SetPuzzleType(QL_PUZZLE_SUDOKU);
    hint->SetPuzzleDifficulty(m_widget->m_difficulty);
    hint->SetHintsLeft(game->GetHintsLeft());
    hint->PerformHintSignal.Connect(this, &QLSudokuUI::OnPerformHint);  // once, however often
    m_layer->PushUI(hint);
}

void QLSudokuUI::OnPerformHint(int iHint) {
    lLogFmt("Hint chosen: %d\n", iHint);
    // A negative choice applies no hint, yet the handler is still disconnected below, so the next
    // OnHint connects it afresh.
    if (iHint >= 0) m_widget->GetSudoku()->Hint(iHint, m_widget->GetActiveCell(), m_widget->GetActiveBlock());
    if (lUIManager* manager = GetUIManager())
        if (QLHintUI* hint = static_cast<QLHintUI*>(manager->FindUI("hint_main")))
            hint->PerformHintSignal.Disconnect(this, &QLSudokuUI::OnPerformHint);
}

} // namespace Tarko_lib
