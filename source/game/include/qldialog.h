// The system dialogs: the overlay that answers the console's system events over everything
// else — the POWER and RESET buttons, HOME with the home-button menu, a lost first remote, disc
// errors, and a "Loading..." notice while the disc holds up a load.
//
// The framework's event hub and dialog manager find the events and keep the open dialogs; the
// handler made by Init turns their signals into what the player sees: while a dialog is open the
// main loop draws it (Render) in place of the game, the pointer's row picks an option and A
// closes the dialog with it. Save storage's dialogs are shown and answered the same way.
//
// The disc check runs inside the file layer's wait for a held-up read (errorCallback, installed by
// Init): it debounces the drive status and draws frames of its own, with the disc dialog for an
// error, since the main loop does not run meanwhile.
#pragma once
#include "sdk/types.h"

namespace Tarko_lib {

class lDialog;

// True while start-up loads the sound, the game and its world: a slow disc then shows the
// loading notice rather than a frozen frame.
extern bool g_bLoadingMode;

class QLDialog {
public:
    // Builds the dialog font and the home icon from the program's built-in data, makes the
    // event handler and its connections and installs the disc check in the file layer. Once;
    // Tick and Render call it when start-up has not.
    static void Init();
    // Tests: drops the connections, the fonts and sprites and every flag, so that Init starts
    // afresh. The home-button menu's data stay loaded.
    static void Deinit();

    // Once a frame (twice while a dialog is open): power off, reset, the controller dialog's
    // grace time, the home icon's time, and the open dialog's option under the pointer and A.
    static void Tick(float dt);
    // A system dialog is shown: the game is neither ticked nor drawn.
    static bool IsOpen();
    // A whole frame: the active dialog on black with the pointer and the home icon.
    static void Render();
    // The home-button-disabled icon, while it shows.
    static void RenderHomeButtonIcon();
    // Title, body and options of d, in the dialog font (not a whole frame).
    static void RenderDialog(lDialog* d);
    // Checks the disc, then restarts the game (disc there) or leaves for the console's menu.
    [[noreturn]] static void Reset();

    static void SetHomeButtonEnabled(bool enabled);
    static bool IsHomeButtonEnabled();
    // Hides the home-button-disabled icon at once.
    static void ClearHomeButton();
    static bool IsHomeButtonDisabledShown();
    // POWER or RESET has been asked for: the screen is to stay black until the program ends.
    static bool IsShuttingDown();

    // Pixel rows of the options: option i is picked while the pointer's row lies strictly
    // between kOptionTop + kOptionPitch * i and kOptionTop + kOptionPitch * (i + 1).
    static constexpr int kOptionTop = 320;
    static constexpr int kOptionPitch = 40;
    // How long the home-button-disabled icon shows, and its frames (0 clear to 7 solid).
    static constexpr float kHomeIconTime = 1.5f;
    static constexpr int kHomeIconFrames = 8;
    // A lost first remote is reported only when it stays lost this long.
    static constexpr float kControllerGraceTime = 1.0f;
    // A new drive status is applied once it has been seen in this many checks in a row.
    static constexpr int kDiscStatusChecks = 5;

    // Tests: the frame the icon shows now (-1 when hidden), the status the disc check applies,
    // and the dialog it shows (null when none).
    static int GetHomeIconFrame();
    static s32 GetAppliedDriveStatus();
    static lDialog* GetDiscCheckDialog();
};

// Reads the home-button menu's data files from the disc folder "HomeButton" (the layout by the
// console's language) and creates the menu. Once: a second call only logs.
void HomeButtonPreload();
// The layout archive HomeButtonPreload reads for a console language (SCGetLanguage).
const char* HomeButtonLayoutArchive(int language);
// The home-button menu over the frozen game, until the player closes it, leaves for the console
// menu or resets. Without the preload it only logs.
void HomeButtonMenu();
// One step of the disc check while the file layer waits for the disc (error: the drive reports
// an error).
void DoCheck(bool error);
// The file layer's disc-error hook: DoCheck on every second call.
void errorCallback(bool error);

} // namespace Tarko_lib
