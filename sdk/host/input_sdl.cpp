// The mouse and keyboard of the window as the first remote: the pointer follows the mouse, the
// left button is A and the right button B; keys give HOME (Escape, H), PLUS (+), MINUS (-), 1,
// 2 and the pad's directions (arrows). R is the console's reset button.
#include <SDL.h>

#include "input_internal.h"
#include "sdk/wpad.h"

namespace sdkhost::internal {
namespace {

// How many keys and mouse buttons hold each button down now (two keys can give one button).
int s_holders[16];
u32 s_pressedSinceLatch = 0;
s32 s_x = kRemoteAtRest.x, s_y = kRemoteAtRest.y;
ResetKeyHandler s_resetHandler = nullptr;

int bitIndex(u32 bit) { return __builtin_ctz(bit); }

u32 heldNow() {
    u32 hold = 0;
    for (int i = 0; i < 16; ++i) {
        if (s_holders[i] > 0) hold |= 1u << i;
    }
    return hold;
}

void change(u32 bit, bool down) {
    int& n = s_holders[bitIndex(bit)];
    if (down) {
        if (n++ == 0) s_pressedSinceLatch |= bit;
    } else if (n > 0) {
        --n;
    }
}

u32 keyButton(const SDL_Keysym& key) {
    // Digits by position, so that they are found whatever the layout puts on those keys.
    switch (key.scancode) {
    case SDL_SCANCODE_1:
    case SDL_SCANCODE_KP_1: return WPAD_BUTTON_1;
    case SDL_SCANCODE_2:
    case SDL_SCANCODE_KP_2: return WPAD_BUTTON_2;
    case SDL_SCANCODE_UP: return WPAD_BUTTON_UP;
    case SDL_SCANCODE_DOWN: return WPAD_BUTTON_DOWN;
    case SDL_SCANCODE_LEFT: return WPAD_BUTTON_LEFT;
    case SDL_SCANCODE_RIGHT: return WPAD_BUTTON_RIGHT;
    default: break;
    }
    switch (key.sym) {
    case SDLK_ESCAPE:
    case SDLK_h: return WPAD_BUTTON_HOME;
    // '+' is a shifted key on many layouts: its unshifted key counts too.
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return WPAD_BUTTON_PLUS;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return WPAD_BUTTON_MINUS;
    default: return 0;
    }
}

s32 clampTo(s32 v, s32 size) { return v < 0 ? 0 : v >= size ? size - 1 : v; }

} // namespace

void mouseKeyboardEvent(const SDL_Event* e) {
    switch (e->type) {
    case SDL_MOUSEMOTION:
        // The window's renderer reports positions in pixels of the 640x480 picture.
        s_x = clampTo(e->motion.x, 640);
        s_y = clampTo(e->motion.y, 480);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        u32 bit = e->button.button == SDL_BUTTON_LEFT ? WPAD_BUTTON_A : e->button.button == SDL_BUTTON_RIGHT ? WPAD_BUTTON_B : 0;
        if (!bit) break;
        s_x = clampTo(e->button.x, 640);
        s_y = clampTo(e->button.y, 480);
        change(bit, e->type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e->key.repeat) break;
        if (e->key.keysym.sym == SDLK_r) {
            if (e->type == SDL_KEYDOWN && s_resetHandler) s_resetHandler();
            break;
        }
        u32 bit = keyButton(e->key.keysym);
        if (bit) change(bit, e->type == SDL_KEYDOWN);
        break;
    }
    case SDL_WINDOWEVENT:
        if (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST) mouseKeyboardReleaseAll();
        break;
    default: break;
    }
}

RemoteState mouseKeyboardLatch() {
    RemoteState state = {heldNow() | s_pressedSinceLatch, s_x, s_y};
    s_pressedSinceLatch = 0;
    return state;
}

void mouseKeyboardReleaseAll() {
    for (int& n : s_holders) n = 0;
}

void setResetKeyHandler(ResetKeyHandler handler) { s_resetHandler = handler; }

} // namespace sdkhost::internal
