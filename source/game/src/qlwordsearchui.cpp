/*
 * Owns the wordsearch widget between Init and Deinit and passes puzzle, play and save calls on to
 * the game that the widget holds. Signals from widget and game travel the other way and are raised
 * again as this screen's own, so its listeners need no link to either. A hint request opens the
 * hint screen on the layer given by Activate, and the choice made there comes back to the game.
 * Init has to come before SetPuzzle, Play and the state calls, which use the widget unchecked.
 */
#include "qlwordsearchui.h"

#include "qlgametypes.h"
#include "qlhintui.h"
#include "qlwordsearch.h"
#include "qlwordsearchwidget.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

QLWordsearchUI::QLWordsearchUI() {}

QLWordsearchUI::~QLWordsearchUI() {
    // A screen its owner forgot to de-initialise still lets go of its widget.
    Deinit();
}

// A second call returns at once, so the widget and the puzzle in it survive.
void QLWordsearchUI::Init() {
    if (m_widget) return;
    m_widget = new QLWordsearchWidget;
    QLWordsearch* game = m_widget->GetWordsearch();
    m_widget->MenuSignal.Connect(this, &QLWordsearchUI::OnMenu);
    m_widget->HintSignal.Connect(this, &QLWordsearchUI::OnHint);
    m_widget->HelpSignal.Connect(this, &QLWordsearchUI::OnHelp);
    game->GameOverSignal.Connect(this, &QLWordsearchUI::OnGameOver);
    game->ValidEntrySignal.Connect(this, &QLWordsearchUI::OnValidEntry);
    game->InvalidEntrySignal.Connect(this, &QLWordsearchUI::OnInvalidEntry);
}

// The handlers come off while widget and game still exist, since the game is reached through the
// widget and is deleted with it. Clearing the pointer makes a second call do nothing, as when the
// destructor follows an explicit Deinit.
void QLWordsearchUI::Deinit() {
    if (!m_widget) return;
    QLWordsearch* game = m_widget->GetWordsearch();
    m_widget->MenuSignal.Disconnect(this, &QLWordsearchUI::OnMenu);
    m_widget->HintSignal.Disconnect(this, &QLWordsearchUI::OnHint);
    m_widget->HelpSignal.Disconnect(this, &QLWordsearchUI::OnHelp);
    game->GameOverSignal.Disconnect(this, &QLWordsearchUI::OnGameOver);
    game->ValidEntrySignal.Disconnect(this, &QLWordsearchUI::OnValidEntry);
    game->InvalidEntrySignal.Disconnect(this, &QLWordsearchUI::OnInvalidEntry);
    delete m_widget;
    m_widget = nullptr;
}

void QLWordsearchUI::Activate(lUILayer* layer) { m_layer = layer; }
void QLWordsearchUI::Deactivate(lUILayer*) {}
lUIWidget* QLWordsearchUI::GetScreen() { return m_widget; }
void QLWordsearchUI::Tick(float) {}

void QLWordsearchUI::SetPuzzle(const WordsearchData* wordsearch, int gamemode) {
    m_difficulty = wordsearch ? wordsearch->difficulty : 0;
    m_widget->GetWordsearch()->SetPuzzle(wordsearch, gamemode);
}

void QLWordsearchUI::Play() { m_widget->GetWordsearch()->Play(); }
// False keeps the time played so far; errors, found words and the selection are cleared. Hints
// already spent stay spent.
void QLWordsearchUI::Reset() { m_widget->GetWordsearch()->ResetPuzzle(false); }
int QLWordsearchUI::GetState() { return m_widget->GetWordsearch()->GetState(); }
float QLWordsearchUI::GetTime() { return m_widget->GetWordsearch()->GetTime(); }
int QLWordsearchUI::GetPuzzleId() { return m_widget->GetWordsearch()->GetPuzzleId(); }

int QLWordsearchUI::SavePuzzleState(u8* buffer, int bufferSize) {
    return m_widget->GetWordsearch()->SavePuzzleState(buffer, bufferSize);
}

int QLWordsearchUI::LoadPuzzleState(const u8* buffer, int bufferSize) {
    return m_widget->GetWordsearch()->LoadPuzzleState(buffer, bufferSize);
}

bool QLWordsearchUI::IsContinueScreenOpen() { return m_widget->IsContinueScreenOpen(); }
// More than a query: when every word is found, CheckWin also sets the game's state to 4.
bool QLWordsearchUI::IsGridFull() { return m_widget->GetWordsearch()->CheckWin(); }

void QLWordsearchUI::OnGameOver() { GameOverSignal(); }
void QLWordsearchUI::OnValidEntry() { ValidEntrySignal(); }
void QLWordsearchUI::OnInvalidEntry() { InvalidEntrySignal(); }
void QLWordsearchUI::OnMenu() { GamePauseSignal(); }
void QLWordsearchUI::OnHelp() { HelpSignal(); }

void QLWordsearchUI::OnHint() {
    lUIManager* manager = GetUIManager();
    QLHintUI* hint = manager ? static_cast<QLHintUI*>(manager->FindUI("hint_main")) : nullptr;
    if (!hint || !m_layer) {
        lLogFmt("QLWordsearchUI::OnHint: no hint screen to open\n");
        return;
    }
    hint->SetPuzzleType(QL_PUZZLE_WORDSEARCH);
    hint->SetPuzzleDifficulty(m_difficulty);
    hint->SetHintsLeft(m_widget->GetWordsearch()->GetHintsLeft());
    // Connect does nothing when the connection is there already: one choice, one hint.
    hint->PerformHintSignal.Connect(this, &QLWordsearchUI::OnPerformHint);
    m_layer->PushUI(hint);
}

void QLWordsearchUI::OnPerformHint(int iHint) {
    lLogFmt("Hint chosen: %d\n", iHint);
    // A negative choice takes no hint, but the connection is dropped below all the same, and
    // OnHint makes it again next time.
    if (iHint >= 0 && m_widget) m_widget->GetWordsearch()->Hint(iHint);
    lUIManager* manager = GetUIManager();
    if (QLHintUI* hint = manager ? static_cast<QLHintUI*>(manager->FindUI("hint_main")) : nullptr)
        hint->PerformHintSignal.Disconnect(this, &QLWordsearchUI::OnPerformHint);
}

} // namespace Tarko_lib
