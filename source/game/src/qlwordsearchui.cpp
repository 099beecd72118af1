#include "qlwordsearchui.h"

#include "qlwordsearch.h"
#include "qlwordsearchwidget.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

QLWordsearchUI::QLWordsearchUI() {}

QLWordsearchUI::~QLWordsearchUI() { Deinit(); }

void QLWordsearchUI::Init() {}
void QLWordsearchUI::Deinit() {}
void QLWordsearchUI::Activate(lUILayer* layer) { m_layer = layer; }
void QLWordsearchUI::Deactivate(lUILayer*) {}
lUIWidget* QLWordsearchUI::GetScreen() { return m_widget; }
void QLWordsearchUI::Tick(float) {}

void QLWordsearchUI::SetPuzzle(const WordsearchData*, int) {}
void QLWordsearchUI::Play() {}
void QLWordsearchUI::Reset() {}
int QLWordsearchUI::GetState() { return 0; }
float QLWordsearchUI::GetTime() { return 0.0f; }
int QLWordsearchUI::GetPuzzleId() { return 0; }
int QLWordsearchUI::SavePuzzleState(u8*, int) { return 0; }
int QLWordsearchUI::LoadPuzzleState(const u8*, int) { return 0; }
bool QLWordsearchUI::IsContinueScreenOpen() { return false; }
bool QLWordsearchUI::IsGridFull() { return false; }

void QLWordsearchUI::OnGameOver() { GameOverSignal(); }
void QLWordsearchUI::OnValidEntry() { ValidEntrySignal(); }
void QLWordsearchUI::OnInvalidEntry() { InvalidEntrySignal(); }
void QLWordsearchUI::OnMenu() { GamePauseSignal(); }
void QLWordsearchUI::OnHelp() { HelpSignal(); }
void QLWordsearchUI::OnHint() {}
void QLWordsearchUI::OnPerformHint(int) {}

} // namespace Tarko_lib
