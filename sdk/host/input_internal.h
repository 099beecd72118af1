// Channel 0's input between the host back ends and the remote services.
#pragma once
#include "sdk/input_script.h"

union SDL_Event;

namespace sdkhost::internal {

// Channel 0 in the current frame. Its state is taken once per retrace, at the first call
// after it, from the script or the mouse and keyboard, and written to the recording; every
// later call in the same frame answers the same. Answers false while the remote is switched
// off (WPADDisconnect).
bool remoteState(RemoteState* state);
// Switches channel 0 off until its next button press.
void remoteDisconnect();
// Ends the recording, if one runs (at exit).
void inputShutdown();
// Leaves the recording, if one runs, for the program that starts next (OSRestart), whose first
// frame is frame: the recording is brought up to it and closed without its end.
void inputPause(u64 frame);

// The console's RESET button pressed by channel 0's input: the window's Ctrl+R, or a script's
// reset line. While a handler is installed (setResetKeyHandler) the press is written to the
// recording and the handler runs; without one it does nothing.
void pressReset();
// Presses RESET for the script's reset lines that have come due since the last call (at most
// once a call). The host calls it where it looks for the console's buttons, once per event poll,
// as the window looks for Ctrl+R there, so that a reset played falls where the one recorded did.
void playScriptResets();

// The mouse and keyboard of the window.
// Takes one window event; events that are not input are ignored.
void mouseKeyboardEvent(const SDL_Event* event);
// The state for a new frame: what is held now, plus every button pressed since the last call
// even when it has already been let go, so that a quick click is seen for one frame.
RemoteState mouseKeyboardLatch();
// The mouse is over the window at x, y (pixels of the 640x480 picture, kept on it): the pointer
// is there from now on. Events say so as the mouse moves; the window says so where the mouse
// already is before it moves (at the start, and where it comes back after leaving).
void mouseKeyboardPointAt(s32 x, s32 y);
// Whether the pointer is on the screen: the mouse has been seen over the window and has not left
// it since.
bool mouseKeyboardPointerSeen();
// Forgets what was held (the window lost the focus and will not see the keys come up).
void mouseKeyboardReleaseAll();
// Back to how a program starts: nothing held or pressed, the mouse not seen yet (tests).
void mouseKeyboardReset();

// What a key of the window does, from its key code, its position (scan code) and the modifiers
// held (SDL's values): a remote button it holds, or one of the window's own actions.
struct KeyAction {
    u32 button = 0;          // a WPAD_BUTTON_* bit, 0 for none
    bool reset = false;      // the console's RESET button (Ctrl+R)
    bool fullscreen = false; // the window goes fullscreen or back (F11, Alt+Enter)
};
KeyAction keyAction(int sym, int scancode, unsigned mod);

// The RESET button (pressReset: the window's Ctrl+R, a script's reset line) runs this handler on
// the main thread; the OS layer installs its reset path here. Without one the button does nothing.
typedef void (*ResetKeyHandler)(void);
void setResetKeyHandler(ResetKeyHandler handler);

} // namespace sdkhost::internal
