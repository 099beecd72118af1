// The poll of the remotes that keeps only the player-1 remote connected: one channel a frame
// is looked at, and a remote there is asked for its state; one whose lights show anything but
// player 1 is disconnected at the next poll. Never more than one request is outstanding. Shared
// by the main loop and the dialog wait loop; everything runs on the main thread except
// GetInfoCallback, which only sets two flags.
#pragma once
#include "sdk/wpad.h"

namespace Tarko_lib {

// The remote calls the poll makes: the controller library's by default; tests put their own.
struct RemotePollCalls {
    s32 (*probe)(s32 chan, u32* type);
    s32 (*getInfoAsync)(s32 chan, WPADInfo* info, WPADCallback callback);
    void (*disconnect)(s32 chan);
};
extern RemotePollCalls g_remotePollCalls;

// One poll (once a frame).
void RemotePoll();
// Completion of the information request.
void GetInfoCallback(s32 chan, s32 result);

// The poll's state: the channel looked at next, whether no request is outstanding, the channel
// to disconnect at the next poll (-1 none), and the record the request fills.
struct RemotePollState {
    int curChannel;
    bool gotLastCallback;
    int controllerToDisconnect;
    WPADInfo* callbackInfo;
};
RemotePollState GetRemotePollState();
// Back to the state at start (tests).
void ResetRemotePoll();

} // namespace Tarko_lib
