#include "qlhintui.h"

namespace Tarko_lib {

QLHintUI::QLHintUI() = default;
QLHintUI::~QLHintUI() { Deinit(); }
void QLHintUI::Init() {}
void QLHintUI::Deinit() {}
void QLHintUI::Activate(lUILayer* layer) { m_layer = layer; }
void QLHintUI::Deactivate(lUILayer*) {}
lUIWidget* QLHintUI::GetScreen() { return nullptr; }
void QLHintUI::Tick(float) {}
void QLHintUI::SetPuzzleType(int) {}
void QLHintUI::SetPuzzleDifficulty(int) {}
void QLHintUI::SetHintsLeft(const int*) {}
void QLHintUI::OnSelect(int) {}
void QLHintUI::OnHighlight(int) {}
void QLHintUI::OnBack() {}
void QLHintUI::OnHelp() {}

} // namespace Tarko_lib
