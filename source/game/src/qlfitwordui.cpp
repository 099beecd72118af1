#include "qlfitwordui.h"

#include "qlfitword.h"
#include "qlfitwordwidget.h"
#include "qlgametypes.h"
#include "qlhintui.h"
#include "tarko/platform/llog.h"
#include "ui/lui.h"

namespace Tarko_lib {

namespace {

QLFitwordWidget* CreateWidget() {
    lClass* record = QLFitwordWidget::StaticClass();
    void* memory = lObject::Allocate(record, nullptr, nullptr);
    return static_cast<QLFitwordWidget*>(record->m_classConstructor(memory));
}

} // namespace

QLFitwordUI::~QLFitwordUI() { Deinit(); }

void QLFitwordUI::Init() {
    if (m_widget) return;
    m_widget = CreateWidget();
    m_widget->MenuSignal.Connect(this, &QLFitwordUI::OnMenu);
    m_widget->HintSignal.Connect(this, &QLFitwordUI::OnHint);
    m_widget->HelpSignal.Connect(this, &QLFitwordUI::OnHelp);
    QLFitword* game = m_widget->GetFitword();
    game->GameOverSignal.Connect(this, &QLFitwordUI::OnGameOver);
    game->ValidEntrySignal.Connect(this, &QLFitwordUI::OnValidEntry);
    game->InvalidEntrySignal.Connect(this, &QLFitwordUI::OnInvalidEntry);
}

void QLFitwordUI::Deinit() {
    if (!m_widget) return;
    QLFitword* game = m_widget->GetFitword();
    game->GameOverSignal.Disconnect(this, &QLFitwordUI::OnGameOver);
    game->ValidEntrySignal.Disconnect(this, &QLFitwordUI::OnValidEntry);
    game->InvalidEntrySignal.Disconnect(this, &QLFitwordUI::OnInvalidEntry);
    m_widget->MenuSignal.Disconnect(this, &QLFitwordUI::OnMenu);
    m_widget->HintSignal.Disconnect(this, &QLFitwordUI::OnHint);
    m_widget->HelpSignal.Disconnect(this, &QLFitwordUI::OnHelp);
    // A hint screen still open for this puzzle must not call back into a dead screen.
    if (lUIManager* manager = GetUIManager())
        if (QLHintUI* hint = static_cast<QLHintUI*>(manager->FindUI("hint_main")))
            hint->PerformHintSignal.Disconnect(this, &QLFitwordUI::OnPerformHint);
    delete m_widget;
    m_widget = nullptr;
}

void QLFitwordUI::Activate(lUILayer* layer) { m_layer = layer; }
void QLFitwordUI::Deactivate(lUILayer*) {}
lUIWidget* QLFitwordUI::GetScreen() { return m_widget; }
void QLFitwordUI::Tick(float) {}

void QLFitwordUI::SetPuzzle(const FitwordData* fitword, int gamemode) {
    m_widget->GetFitword()->SetPuzzle(fitword, gamemode);
    m_widget->Reset();
    m_widget->InitWordList();
    m_widget->InitGridList();
}

void QLFitwordUI::SetSpellout(const SpelloutData* spellout) { m_widget->GetFitword()->SetSpellout(spellout); }
void QLFitwordUI::Play() { m_widget->GetFitword()->Play(); }

void QLFitwordUI::Reset() {
    m_widget->GetFitword()->Reset(false);
    m_widget->Reset();
}

int QLFitwordUI::GetState() const { return m_widget->GetFitword()->GetState(); }
float QLFitwordUI::GetTime() const { return m_widget->GetFitword()->GetTime(); }
int QLFitwordUI::GetNumErrors() const { return m_widget->GetFitword()->GetNumErrors(); }
int QLFitwordUI::GetPuzzleId() const { return m_widget->GetFitword()->GetPuzzleId(); }

int QLFitwordUI::SavePuzzleState(u8* buffer, int bufferSize) {
    return m_widget->GetFitword()->SavePuzzleState(buffer, bufferSize);
}

int QLFitwordUI::LoadPuzzleState(const u8* buffer, int bufferSize) {
    return m_widget->GetFitword()->LoadPuzzleState(buffer, bufferSize);
}

void QLFitwordUI::RemoveErrors() { m_widget->GetFitword()->RemoveErrors(); }
bool QLFitwordUI::IsGridFull() const { return m_widget->GetFitword()->IsGridFull(); }
bool QLFitwordUI::IsContinueScreenOpen() const { return m_widget->IsContinueScreenOpen(); }

void QLFitwordUI::OnGameOver() { GameOverSignal(); }
void QLFitwordUI::OnValidEntry() { ValidEntrySignal(); }
void QLFitwordUI::OnInvalidEntry() { InvalidEntrySignal(); }
void QLFitwordUI::OnMenu() { GamePauseSignal(); }
void QLFitwordUI::OnHelp() { HelpSignal(); }

void QLFitwordUI::OnHint() {
    lUIManager* manager = GetUIManager();
    QLHintUI* hint = manager ? static_cast<QLHintUI*>(manager->FindUI("hint_main")) : nullptr;
    if (!hint || !m_layer) {
        lLogFmt("QLFitwordUI: no hint screen to open\n");
        return;
    }
    QLFitword* game = m_widget->GetFitword();
    hint->SetPuzzleType(QL_PUZZLE_FITWORD);
    hint->SetPuzzleDifficulty(game->GetDifficulty());
    hint->SetHintsLeft(game->GetHintsLeft());
    hint->PerformHintSignal.Connect(this, &QLFitwordUI::OnPerformHint);  // once, however often
    m_layer->PushUI(hint);
}

void QLFitwordUI::OnPerformHint(int iHint) {
    lLogFmt("Hint chosen: %d\n", iHint);
    if (iHint >= 0 && m_widget) m_widget->GetFitword()->Hint(iHint);
    if (lUIManager* manager = GetUIManager())
        if (QLHintUI* hint = static_cast<QLHintUI*>(manager->FindUI("hint_main")))
            hint->PerformHintSignal.Disconnect(this, &QLFitwordUI::OnPerformHint);
}

} // namespace Tarko_lib
