// The screen that owns the one animated backdrop. The front end registers it as "menu_bg" on
// its layer "bg"; the game modes reach the widget through GetBackground to switch its look.
#pragma once
#include "qlbackgroundwidget.h"
#include "ui/lui.h"

namespace Tarko_lib {

class QLBackgroundUI : public lUI {
public:
    QLBackgroundUI();
    // Deinit, then the screen part.
    ~QLBackgroundUI() override;

    // Makes the backdrop (through its class record); the UI manager calls it on registration.
    void Init() override;
    // Destroys the backdrop; harmless when repeated.
    void Deinit() override;
    void Activate(lUILayer* layer) override;
    void Deactivate(lUILayer* layer) override;
    // The backdrop, or null before Init and after Deinit.
    lUIWidget* GetScreen() override;
    void Tick(float dt) override;

    QLBackgroundWidget* GetBackground() { return m_screen; }

    QLBackgroundWidget* m_screen = nullptr;
};

} // namespace Tarko_lib
