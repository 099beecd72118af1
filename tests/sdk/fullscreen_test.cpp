// F11's switch, driven against stand-ins for the window: with a window manager that takes
// fullscreen, with none (an X server alone: the library believes the window grew, the display
// does not), and where the real size cannot be told. Whatever the display, the library's idea
// of the window's size must be the real one after every press (else the picture is drawn for
// another size, zoomed and cropped), and a second press gives the window back as it was.
#include <gtest/gtest.h>

#include <ostream>

#include "fullscreen.h"

using sdkhost::internal::FullscreenSwitch;
using sdkhost::internal::SwitchableWindow;
using sdkhost::internal::WindowFrame;

namespace sdkhost::internal {

bool operator==(const WindowFrame& a, const WindowFrame& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

std::ostream& operator<<(std::ostream& out, const WindowFrame& f) {
    return out << f.w << "x" << f.h << " at " << f.x << "," << f.y;
}

} // namespace sdkhost::internal

namespace {

constexpr WindowFrame kDisplay = {0, 0, 1280, 1024};
constexpr WindowFrame kWindow = {160, 152, 960, 720};

enum class Display { WindowManager, NoWindowManager, Untold };

// A window on a display of kDisplay's size, as SDL's X11 back end behaves on each.
class StandIn : public SwitchableWindow {
public:
    explicit StandIn(Display kind) : m_kind(kind) {}

    WindowFrame frame() override { return m_believed; }
    bool realSize(int* w, int* h) override {
        if (m_kind == Display::Untold) return false;
        *w = m_real.w;
        *h = m_real.h;
        return true;
    }
    WindowFrame display() override { return kDisplay; }
    void setFullscreen(bool on) override {
        if (on == m_fullscreen) return;
        m_fullscreen = on;
        if (on) {
            m_before = m_real;
            m_believed = kDisplay;  // the library believes it, whoever answers
            if (m_kind != Display::NoWindowManager) m_real = kDisplay;
            return;
        }
        // Back: a window manager restores the window, and the library hears of it; alone, the
        // library hears nothing and keeps believing the display's size.
        if (m_kind != Display::NoWindowManager) m_real = m_believed = m_before;
        m_believed.x = m_before.x;
        m_believed.y = m_before.y;
    }
    void move(int x, int y) override {
        m_real.x = m_believed.x = x;
        m_real.y = m_believed.y = y;
    }
    void resize(int w, int h) override {
        m_real.w = m_believed.w = w;
        m_real.h = m_believed.h = h;
    }

    WindowFrame real() const { return m_real; }
    WindowFrame believed() const { return m_believed; }

private:
    Display m_kind;
    bool m_fullscreen = false;
    WindowFrame m_real = kWindow, m_believed = kWindow, m_before = kWindow;
};

TEST(FullscreenSwitch, ThePictureFitsTheWindowAfterEveryPressOnEveryDisplay) {
    const struct {
        const char* what;
        Display kind;
    } cases[] = {
        {"a window manager", Display::WindowManager},
        {"no window manager", Display::NoWindowManager},
        {"a size that cannot be told", Display::Untold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StandIn window(c.kind);
        FullscreenSwitch f11;
        for (int round = 0; round < 2; ++round) {
            f11.toggle(window);
            EXPECT_TRUE(f11.on());
            EXPECT_EQ(window.believed().w, window.real().w);
            EXPECT_EQ(window.believed().h, window.real().h);
            EXPECT_EQ(kDisplay, window.real()) << "the window covers the display";
            f11.toggle(window);
            EXPECT_FALSE(f11.on());
            EXPECT_EQ(kWindow, window.real()) << "round " << round;
            EXPECT_EQ(kWindow, window.believed()) << "round " << round;
        }
    }
}

} // namespace
