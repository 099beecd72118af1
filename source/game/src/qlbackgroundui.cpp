/*
 * Owns the animated background widget: Init allocates and constructs it through its class object,
 * Tick passes time on while it exists, and Deinit, which the destructor also runs, deletes it and
 * clears the pointer.
 */
#include "qlbackgroundui.h"

namespace Tarko_lib {

QLBackgroundUI::QLBackgroundUI() {}
QLBackgroundUI::~QLBackgroundUI() { Deinit(); }

void QLBackgroundUI::Init() {
    void* memory = lObject::Allocate(QLBackgroundWidget::StaticClass(), nullptr, nullptr);
    m_screen = static_cast<QLBackgroundWidget*>(QLBackgroundWidget::StaticClass()->m_classConstructor(memory));
}

void QLBackgroundUI::Deinit() {
    delete m_screen;
    m_screen = nullptr;
}

void QLBackgroundUI::Activate(lUILayer*) {}
void QLBackgroundUI::Deactivate(lUILayer*) {}
lUIWidget* QLBackgroundUI::GetScreen() { return m_screen; }

void QLBackgroundUI::Tick(float dt) {
    if (m_screen) m_screen->Tick(dt);
}

} // namespace Tarko_lib
