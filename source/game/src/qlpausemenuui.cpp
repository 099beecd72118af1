// The pause menu.
#include "qlpausemenuui.h"

namespace Tarko_lib {

QLPauseMenuUI::QLPauseMenuUI(QLGameWorld* world) : m_world(world) {}
QLPauseMenuUI::~QLPauseMenuUI() {}
void QLPauseMenuUI::Init() {}
void QLPauseMenuUI::Deinit() {}
void QLPauseMenuUI::Activate(lUILayer* layer) { m_layer = layer; }
void QLPauseMenuUI::Deactivate(lUILayer*) {}
lUIWidget* QLPauseMenuUI::GetScreen() { return nullptr; }
void QLPauseMenuUI::Tick(float) {}
void QLPauseMenuUI::SetGameMode(int mode, bool bSpellout) {
    m_gameMode = mode;
    m_bSpellout = bSpellout;
}
void QLPauseMenuUI::OnSelect(int) {}
void QLPauseMenuUI::OnStateChange(int, int) {}
void QLPauseMenuUI::OnHelp() {}
void QLPauseMenuUI::OnBack() {}
void QLPauseMenuUI::Connect() {}
void QLPauseMenuUI::Disconnect() {}
void QLPauseMenuUI::UnPauseMode() {}
void QLPauseMenuUI::RemoveSelf() {}

} // namespace Tarko_lib
