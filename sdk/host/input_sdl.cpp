// The mouse and keyboard of the window as the first remote: the pointer follows the mouse (and
// points nowhere while the mouse is not over the window: until it is first seen there, and from
// when it leaves until it comes back), the left button is A and the right button B; keys give
// HOME (Escape, Home), PLUS (+), MINUS (-), 1, 2 and the pad's directions (arrows). Ctrl+R is
// the console's reset button, which a recording writes down as such; F11 and Alt+Enter are the
// window's own (fullscreen). Letters alone do nothing, so that a player who types on the
// keyboard out of habit neither resets the game nor opens the home-button menu.
#include <SDL.h>

#include "input_internal.h"
#include "sdk/wpad.h"

namespace sdkhost::internal {
namespace {

// How many keys and mouse buttons hold each button down now (two keys can give one button).
int s_holders[16];
u32 s_pressedSinceLatch = 0;
s32 s_x = kRemoteAtRest.x, s_y = kRemoteAtRest.y;
bool s_nowhere = true;  // the mouse is not over the window (not seen there yet, or gone)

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

s32 clampTo(s32 v, s32 size) { return v < 0 ? 0 : v >= size ? size - 1 : v; }

} // namespace

KeyAction keyAction(int sym, int scancode, unsigned mod) {
    KeyAction action;
    const bool ctrl = (mod & KMOD_CTRL) != 0, alt = (mod & KMOD_ALT) != 0;
    if (sym == SDLK_r && ctrl) {
        action.reset = true;
        return action;
    }
    if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt)) {
        action.fullscreen = true;
        return action;
    }
    // Digits by position, so that they are found whatever the layout puts on those keys.
    switch (scancode) {
    case SDL_SCANCODE_1:
    case SDL_SCANCODE_KP_1: action.button = WPAD_BUTTON_1; return action;
    case SDL_SCANCODE_2:
    case SDL_SCANCODE_KP_2: action.button = WPAD_BUTTON_2; return action;
    case SDL_SCANCODE_UP: action.button = WPAD_BUTTON_UP; return action;
    case SDL_SCANCODE_DOWN: action.button = WPAD_BUTTON_DOWN; return action;
    case SDL_SCANCODE_LEFT: action.button = WPAD_BUTTON_LEFT; return action;
    case SDL_SCANCODE_RIGHT: action.button = WPAD_BUTTON_RIGHT; return action;
    default: break;
    }
    switch (sym) {
    case SDLK_ESCAPE:
    case SDLK_HOME: action.button = WPAD_BUTTON_HOME; break;
    // '+' is a shifted key on many layouts: its unshifted key counts too.
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: action.button = WPAD_BUTTON_PLUS; break;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: action.button = WPAD_BUTTON_MINUS; break;
    default: break;
    }
    return action;
}

void mouseKeyboardEvent(const SDL_Event* e) {
    switch (e->type) {
    case SDL_MOUSEMOTION:
        // The window's renderer reports positions in pixels of the 640x480 picture.
        mouseKeyboardPointAt(e->motion.x, e->motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        u32 bit = e->button.button == SDL_BUTTON_LEFT ? WPAD_BUTTON_A : e->button.button == SDL_BUTTON_RIGHT ? WPAD_BUTTON_B : 0;
        if (!bit) break;
        mouseKeyboardPointAt(e->button.x, e->button.y);
        change(bit, e->type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e->key.repeat) break;
        const KeyAction action = keyAction(e->key.keysym.sym, e->key.keysym.scancode, e->key.keysym.mod);
        if (action.reset && e->type == SDL_KEYDOWN) pressReset();
        if (action.button) change(action.button, e->type == SDL_KEYDOWN);
        break;
    }
    case SDL_WINDOWEVENT:
        if (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST) mouseKeyboardReleaseAll();
        // A mouse gone from the window points at no part of the screen, as a remote pointed
        // away, rather than at the edge it crossed last. (A drag that leaves the window holds
        // the mouse until its button comes up; the window tells of the leaving then.) Where it
        // comes back it counts again: its next move, or the window finding it there.
        if (e->window.event == SDL_WINDOWEVENT_LEAVE) s_nowhere = true;
        break;
    default: break;
    }
}

void mouseKeyboardPointAt(s32 x, s32 y) {
    s_x = clampTo(x, 640);
    s_y = clampTo(y, 480);
    s_nowhere = false;
}

bool mouseKeyboardPointerSeen() { return !s_nowhere; }

RemoteState mouseKeyboardLatch() {
    RemoteState state = {heldNow() | s_pressedSinceLatch, s_x, s_y, s_nowhere};
    s_pressedSinceLatch = 0;
    return state;
}

void mouseKeyboardReleaseAll() {
    for (int& n : s_holders) n = 0;
}

void mouseKeyboardReset() {
    mouseKeyboardReleaseAll();
    s_pressedSinceLatch = 0;
    s_x = kRemoteAtRest.x;
    s_y = kRemoteAtRest.y;
    s_nowhere = true;
}

} // namespace sdkhost::internal
