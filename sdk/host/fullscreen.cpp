#include "fullscreen.h"

#include "sdk/os.h"

namespace sdkhost::internal {

void FullscreenSwitch::toggle(SwitchableWindow& window) {
    if (m_mode == Mode::Windowed) {
        m_windowed = window.frame();
        window.setFullscreen(true);
        const WindowFrame display = window.display();
        int w = 0, h = 0;
        if (!window.realSize(&w, &h) || (w == display.w && h == display.h)) {
            m_mode = Mode::Fullscreen;
            return;
        }
        // Nothing made the window fullscreen: it is laid over the display by hand.
        OSReport("window: no window manager made the window fullscreen; it covers the display instead\n");
        window.setFullscreen(false);
        window.move(display.x, display.y);
        window.resize(display.w, display.h);
        m_mode = Mode::Covering;
        return;
    }
    // The window manager puts a fullscreen window back where it was; a window laid over the
    // display goes back by hand.
    if (m_mode == Mode::Fullscreen) {
        window.setFullscreen(false);
    } else {
        window.move(m_windowed.x, m_windowed.y);
    }
    window.resize(m_windowed.w, m_windowed.h);
    m_mode = Mode::Windowed;
}

} // namespace sdkhost::internal
