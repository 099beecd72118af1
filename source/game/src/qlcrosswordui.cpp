/*
 * Wraps one QLCrosswordWidget and its QLCrossword for the rest of the game. Init builds the widget
 * and hooks the signals of both objects; Deinit undoes that and deletes it. In between, calls pass
 * straight through m_widget without a null test, so the puzzle calls need Init first. Signals
 * travel the other way: each handler fires a signal of this class, and the widget's menu signal
 * goes out as GamePauseSignal.
 */
#include "qlcrosswordui.h"

#include "qlcrossword.h"
#include "qlcrosswordwidget.h"
#include "ui/lui.h"

namespace Tarko_lib {

namespace {

QLCrosswordWidget* CreateWidget() {
    lClass* record = QLCrosswordWidget::StaticClass();
    // Raw memory comes first and the class record's constructor then builds the object in it, so
    // the pointer is usable only after the second step.
    void* memory = lObject::Allocate(record, nullptr, nullptr);
    return static_cast<QLCrosswordWidget*>(record->m_classConstructor(memory));
}

} // namespace

QLCrosswordUI::~QLCrosswordUI() { Deinit(); }

void QLCrosswordUI::Init() {
    // A second call keeps the widget it has, so no signal is connected twice.
    if (m_widget) return;
    m_widget = CreateWidget();
    m_widget->MenuSignal.Connect(this, &QLCrosswordUI::OnMenu);
    m_widget->HelpSignal.Connect(this, &QLCrosswordUI::OnHelp);
    QLCrossword* game = m_widget->GetCrossword();
    game->GameOverSignal.Connect(this, &QLCrosswordUI::OnGameOver);
    game->ValidEntrySignal.Connect(this, &QLCrosswordUI::OnValidEntry);
    game->InvalidEntrySignal.Connect(this, &QLCrosswordUI::OnInvalidEntry);
}

// The crossword is reached through the widget, so its signals are disconnected before the delete.
// The cleared pointer makes a repeated call, such as the destructor's after an explicit Deinit, do
// nothing.
void QLCrosswordUI::Deinit() {
    if (!m_widget) return;
    m_widget->HelpSignal.Disconnect(this, &QLCrosswordUI::OnHelp);
    m_widget->MenuSignal.Disconnect(this, &QLCrosswordUI::OnMenu);
    QLCrossword* game = m_widget->GetCrossword();
    game->GameOverSignal.Disconnect(this, &QLCrosswordUI::OnGameOver);
    game->ValidEntrySignal.Disconnect(this, &QLCrosswordUI::OnValidEntry);
    game->InvalidEntrySignal.Disconnect(this, &QLCrosswordUI::OnInvalidEntry);
    delete m_widget;
    m_widget = nullptr;
}

void QLCrosswordUI::Activate(lUILayer* layer) { m_layer = layer; }
void QLCrosswordUI::Deactivate(lUILayer*) {}
// Null after Deinit until the next Init.
lUIWidget* QLCrosswordUI::GetScreen() { return m_widget; }
void QLCrosswordUI::Tick(float) {}

void QLCrosswordUI::SetPuzzle(CrosswordData* crossword, int gamemode) {
    m_widget->GetCrossword()->SetPuzzle(crossword, gamemode);
    // The clue lines are built from the crossword's words, so they follow the new puzzle.
    m_widget->InitWordList();
}

void QLCrosswordUI::SetSpellout(SpelloutData* spellout) { m_widget->GetCrossword()->SetSpellout(spellout); }
void QLCrosswordUI::Play() { m_widget->GetCrossword()->Play(); }
int QLCrosswordUI::GetState() { return m_widget->GetCrossword()->GetState(); }
float QLCrosswordUI::GetTime() { return m_widget->GetCrossword()->GetTime(); }
int QLCrosswordUI::GetNumErrors() { return m_widget->GetCrossword()->GetNumErrors(); }
int QLCrosswordUI::GetPuzzleId() { return m_widget->GetCrossword()->GetPuzzleId(); }

int QLCrosswordUI::SavePuzzleState(void* buffer, int bufferSize) {
    return m_widget->GetCrossword()->SavePuzzleState(buffer, bufferSize);
}

int QLCrosswordUI::LoadPuzzleState(const void* buffer, int bufferSize) {
    return m_widget->GetCrossword()->LoadPuzzleState(buffer, bufferSize);
}

void QLCrosswordUI::Reset() {
    m_widget->GetCrossword()->Reset(false);
    m_widget->PuzzleReset();
}

void QLCrosswordUI::RemoveErrors() { m_widget->GetCrossword()->RemoveErrors(); }
bool QLCrosswordUI::IsGridFull() { return m_widget->GetCrossword()->IsGridFull(); }
bool QLCrosswordUI::IsContinueScreenOpen() { return m_widget->IsContinueScreenOpen(); }

void QLCrosswordUI::OnGameOver() { GameOverSignal(); }
void QLCrosswordUI::OnValidEntry() { ValidEntrySignal(); }
void QLCrosswordUI::OnInvalidEntry() { InvalidEntrySignal(); }
void QLCrosswordUI::OnMenu() { GamePauseSignal(); }
void QLCrosswordUI::OnHelp() { HelpSignal(); }

} // namespace Tarko_lib
