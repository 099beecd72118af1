// Stand-in for the system dialogs until they land: what start-up and the main loop call of
// them. It keeps the game usable and safe meanwhile:
// - a dialog opened through the dialog manager (the save storage's) freezes the game and is
//   drawn in place of it, plainly (title, body, options; the current one red); the pointer's row
//   picks an option and A closes the dialog with it, as the real dialogs will;
// - the POWER button and a reset request leave the game at once, without waiting for a save in
//   progress (the storage commits a save whole or not at all);
// - the HOME button, the home-button menu, the remote and disc dialogs and the home icon do
//   nothing yet.
#pragma once

namespace Tarko_lib {

// True while start-up loads the sound, the game and its world: a slow disc then shows a
// loading notice rather than nothing.
extern bool g_bLoadingMode;

class QLDialog {
public:
    // Connects to the event hub and the dialog manager; once (later calls do nothing).
    static void Init();
    // Leaves on power-off or reset; answers the open dialog with the pointer and A.
    static void Tick(float dt);
    // A dialog is shown: the game is neither ticked nor drawn.
    static bool IsOpen();
    // A whole frame: the active dialog on black.
    static void Render();
    static void RenderHomeButtonIcon();
    // Leaves the game (on the host: ends the program in order). Never returns.
    [[noreturn]] static void Reset();
    static void SetHomeButtonEnabled(bool enabled);
    static bool IsHomeButtonEnabled();

    // Pixel rows of the options: option i is picked while the pointer lies strictly between
    // kOptionTop + kOptionPitch * i and that plus kOptionPitch.
    static constexpr int kOptionTop = 320;
    static constexpr int kOptionPitch = 40;
};

// Loads the home-button menu's data once, at start-up. The stand-in only logs.
void HomeButtonPreload();

} // namespace Tarko_lib
