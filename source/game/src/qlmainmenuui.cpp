// The main menu.
#include "qlmainmenuui.h"

namespace Tarko_lib {

QLMainMenuUI::QLMainMenuUI() {}
QLMainMenuUI::~QLMainMenuUI() {}
void QLMainMenuUI::Init() {}
void QLMainMenuUI::Deinit() {}
void QLMainMenuUI::Activate(lUILayer* layer) { m_layer = layer; }
void QLMainMenuUI::Deactivate(lUILayer*) {}
lUIWidget* QLMainMenuUI::GetScreen() { return nullptr; }
void QLMainMenuUI::Tick(float) {}
void QLMainMenuUI::OnSelect(int) {}
void QLMainMenuUI::OnStateChange(int, int) {}
void QLMainMenuUI::OnHelp() {}
void QLMainMenuUI::OnBack() {}

} // namespace Tarko_lib
