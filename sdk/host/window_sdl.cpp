#include <SDL.h>
#include <stdio.h>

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

void toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(s_window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(s_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        fprintf(stderr, "window: %s\n", SDL_GetError());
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
    return closed;
}

void windowClose() {
    if (s_texture) SDL_DestroyTexture(s_texture);
    if (s_renderer) SDL_DestroyRenderer(s_renderer);
    if (s_window) SDL_DestroyWindow(s_window);
    s_texture = nullptr;
    s_renderer = nullptr;
    s_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace sdkhost::internal
