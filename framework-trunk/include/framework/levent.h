// System events: the hub through which the console's RESET and POWER buttons, the HOME button,
// remotes that stop or start answering and disc-drive errors reach the game, as signals.
//
// Check, once a frame, polls the remotes, HOME and the drive. The hub keeps one dialog for the
// remotes and one for the disc, fills them in and hands them out with its signals; the game
// decides what to show. WiiDiscCheck keeps a small read of a disc file going, so that a drive
// error shows in the drive status.
#pragma once
#include "framework/ldialog.h"
#include "framework/lsigslot.h"

namespace Tarko_lib {

// Check polls the remotes only while this is set (true at start). The start-up screens clear
// it so that no remote dialog is raised during them.
extern bool g_bEnableControllerCheck;
// Set by the reset callback; the main loop and the game's dialog code run the reset sequence.
extern bool g_bResetFlag;

class lEvent {
public:
    // Once (later calls do nothing): makes the two dialogs, takes every remote that answers now
    // (and remote 0 in any case, so that a missing first remote is reported by the first Check)
    // and installs the reset and power callbacks.
    static void Init();
    // Removes the callbacks, closes the probe file and frees the dialogs; Init may run again.
    static void Deinit();

    // Once a frame: the remotes (while g_bEnableControllerCheck is set), HOME, the drive.
    static void Check();

    // The disc probe, called every couple of seconds: opens path the first time (for good: a
    // file that does not open is never tried again) and starts a 128-byte read of it whenever
    // the previous one has ended.
    static void WiiDiscCheck(const char* path);

    // A new dialog, owned by the caller, for a drive status: the disc message of status 4, 6
    // or 11 as its body id, no ids otherwise. Priority 0.
    static lDialog* GetWiiDiscErrorDialog(int driveStatus);
    // Marks a disc error as shown (by the game's own drive check), so that Check does not raise
    // DiscErrorSignal for it; Check still raises DiscOkSignal when the drive recovers.
    static void SetDiscErrorReported(bool reported);

    // The console's callbacks: reset sets g_bResetFlag; power logs and raises PowerButtonSignal.
    static void ResetButtonCallback();
    static void PowerButtonCallback();

    static inline lSignal0<> PowerButtonSignal;
    // Not raised here (the reset callback sets g_bResetFlag); the game connects to it.
    static inline lSignal0<> ResetButtonSignal;
    static inline lSignal0<> HomeButtonSignal;
    static inline lSignal2<lDialog*, int> ControllerCommunicationLostSignal;
    static inline lSignal2<lDialog*, int> ControllerCommunicationEstablishedSignal;
    // Not raised here; the game connects to it.
    static inline lSignal2<lDialog*, int> UnsupportedControllerExtensionSignal;
    static inline lSignal1<lDialog*> DiscErrorSignal;
    static inline lSignal1<lDialog*> DiscOkSignal;
};

} // namespace Tarko_lib
