// F11's switch between the window and the whole display, apart from the window library so that
// it can be driven without a display.
//
// Fullscreen is asked of the window manager. Without one that takes it (an X server with no
// window manager), the library still believes the window grew to the display's size, and would
// draw the picture for that size into the window as it is, zoomed and cropped, even after it is
// asked to leave fullscreen. So the switch checks the size the display really gave the window:
// when fullscreen did not take, it lays the window over the display itself; and on the way back
// it puts the window's size (and, when it moved it itself, its place) back as they were, which
// also puts the library's belief right.
#pragma once

namespace sdkhost::internal {

struct WindowFrame {
    int x, y, w, h;
};

// What the switch needs of a window.
class SwitchableWindow {
public:
    virtual ~SwitchableWindow() = default;
    // The window's place and size as the window library has them.
    virtual WindowFrame frame() = 0;
    // The size the display really gives the window; false when that cannot be told (the
    // library's is then trusted).
    virtual bool realSize(int* w, int* h) = 0;
    // The display the window is on.
    virtual WindowFrame display() = 0;
    // Asks the window manager for fullscreen, or for the window back.
    virtual void setFullscreen(bool on) = 0;
    virtual void move(int x, int y) = 0;
    virtual void resize(int w, int h) = 0;
};

class FullscreenSwitch {
public:
    void toggle(SwitchableWindow& window);
    // Whether the window covers the display now (through the window manager or by itself).
    bool on() const { return m_mode != Mode::Windowed; }

private:
    enum class Mode { Windowed, Fullscreen, Covering };
    Mode m_mode = Mode::Windowed;
    WindowFrame m_windowed = {0, 0, 0, 0};
};

} // namespace sdkhost::internal
