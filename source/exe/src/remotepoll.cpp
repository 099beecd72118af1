// The one-channel-a-frame remote poll and the player-1 rule.
#include "remotepoll.h"

#include "tarko/platform/llog.h"

namespace Tarko_lib {

RemotePollCalls g_remotePollCalls = {WPADProbe, WPADGetInfoAsync, WPADDisconnect};

namespace {

// The completion writes the last two, from the controller library's context; the poll reads
// them only once it sees s_bGotLastCallback set, and asks again only after that.
int s_curChannel = 0;
volatile bool s_bGotLastCallback = true;
volatile int s_controllerToDisconnect = -1;
WPADInfo s_callbackInfo;

constexpr u8 kPlayerOneLed = 1;

} // namespace

void RemotePoll() {
    if (!s_bGotLastCallback) return;
    if (s_controllerToDisconnect != -1) {
        lLogFmt("Disconnecting %d\n", s_controllerToDisconnect);
        g_remotePollCalls.disconnect(s_controllerToDisconnect);
        s_controllerToDisconnect = -1;
    }
    u32 type;
    if (g_remotePollCalls.probe(s_curChannel, &type) == WPAD_ERR_NONE) {
        if (g_remotePollCalls.getInfoAsync(s_curChannel, &s_callbackInfo, GetInfoCallback) == WPAD_ERR_NONE)
            s_bGotLastCallback = false;
    }
    if (++s_curChannel == WPAD_MAX_CONTROLLERS) s_curChannel = 0;
}

void GetInfoCallback(s32 chan, s32 result) {
    if (result == WPAD_ERR_NONE && s_callbackInfo.led != kPlayerOneLed) s_controllerToDisconnect = chan;
    s_bGotLastCallback = true;
}

RemotePollState GetRemotePollState() {
    return {s_curChannel, s_bGotLastCallback, s_controllerToDisconnect, &s_callbackInfo};
}

void ResetRemotePoll() {
    s_curChannel = 0;
    s_bGotLastCallback = true;
    s_controllerToDisconnect = -1;
    s_callbackInfo = WPADInfo{};
}

} // namespace Tarko_lib
