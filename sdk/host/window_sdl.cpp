#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <stdio.h>

#include "fullscreen.h"
#include "input_internal.h"
#include "window.h"

namespace sdkhost::internal {
namespace {

SDL_Window* s_window = nullptr;
SDL_Renderer* s_renderer = nullptr;
SDL_Texture* s_texture = nullptr;
int s_texWidth = 0, s_texHeight = 0;
bool s_failed = false;

bool open() {
    if (s_window) return true;
    if (s_failed) return false;
    // SIGINT and SIGTERM stay with the host's own handlers (the POWER button), window or not.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "window: %s; running headless\n", SDL_GetError());
        s_failed = true;
        return false;
    }
    s_window = SDL_CreateWindow("Quorlin Collection", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                                SDL_WINDOW_RESIZABLE);
    if (s_window) s_renderer = SDL_CreateRenderer(s_window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!s_window || !s_renderer) {
        fprintf(stderr, "window: %s; running headless\n", SDL_GetError());
        windowClose();
        s_failed = true;
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The picture keeps its 4:3 shape whatever the window's size, fullscreen too (with bars).
    SDL_RenderSetLogicalSize(s_renderer, 640, 480);
    // The game draws its own pointer: the system's would show beside it.
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

// The SDL window as F11's switch sees it. Its real size is asked of the X server, the only
// display where a window can be left without a window manager; elsewhere SDL's is trusted.
class SdlWindow : public SwitchableWindow {
public:
    WindowFrame frame() override {
        WindowFrame f;
        SDL_GetWindowPosition(s_window, &f.x, &f.y);
        SDL_GetWindowSize(s_window, &f.w, &f.h);
        return f;
    }
    bool realSize(int* w, int* h) override {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(s_window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
        *w = attributes.width;
        *h = attributes.height;
        return true;
    }
    WindowFrame display() override {
        SDL_Rect r = {0, 0, 0, 0};
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(s_window), &r);
        return {r.x, r.y, r.w, r.h};
    }
    void setFullscreen(bool on) override {
        if (SDL_SetWindowFullscreen(s_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            fprintf(stderr, "window: %s\n", SDL_GetError());
    }
    void move(int x, int y) override { SDL_SetWindowPosition(s_window, x, y); }
    void resize(int w, int h) override { SDL_SetWindowSize(s_window, w, h); }
};

FullscreenSwitch s_fullscreen;

void toggleFullscreen() {
    SdlWindow window;
    s_fullscreen.toggle(window);
}

} // namespace

bool windowShow(const u8* rgba, int width, int height) {
    if (!open()) return false;
    if (!s_texture || s_texWidth != width || s_texHeight != height) {
        if (s_texture) SDL_DestroyTexture(s_texture);
        s_texture = SDL_CreateTexture(s_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
        s_texWidth = width;
        s_texHeight = height;
        if (!s_texture) return false;
    }
    SDL_UpdateTexture(s_texture, nullptr, rgba, width * 4);
    SDL_SetRenderDrawColor(s_renderer, 0, 0, 0, 255);
    SDL_RenderClear(s_renderer);
    SDL_Rect dst = {0, 0, 640, 480};
    SDL_RenderCopy(s_renderer, s_texture, nullptr, &dst);
    SDL_RenderPresent(s_renderer);
    return true;
}

bool windowPoll() {
    if (!s_window) return false;
    bool closed = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closed = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
        if (e.type == SDL_KEYDOWN && !e.key.repeat &&
            keyAction(e.key.keysym.sym, e.key.keysym.scancode, e.key.keysym.mod).fullscreen)
            toggleFullscreen();
        mouseKeyboardEvent(&e);
    }
    // A mouse over the window is where the pointer is, though it has not moved: there as the
    // window opens, or where it comes back after leaving.
    if (!mouseKeyboardPointerSeen() && SDL_GetMouseFocus() == s_window) {
        int wx = 0, wy = 0;
        float x = 0, y = 0;
        SDL_GetMouseState(&wx, &wy);
        SDL_RenderWindowToLogical(s_renderer, wx, wy, &x, &y);
        mouseKeyboardPointAt((s32)x, (s32)y);
    }
    return closed;
}

void windowClose() {
    if (s_texture) SDL_DestroyTexture(s_texture);
    if (s_renderer) SDL_DestroyRenderer(s_renderer);
    if (s_window) SDL_DestroyWindow(s_window);
    s_texture = nullptr;
    s_renderer = nullptr;
    s_window = nullptr;
    s_fullscreen = FullscreenSwitch();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace sdkhost::internal
