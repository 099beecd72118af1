// The console's input system over the remote libraries.
#include <string.h>

#include "sdk/kpad.h"
#include "sdk/mem.h"
#include "sdk/wpad.h"
#include "tarko/input/linputwii.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lwiisupport.h"

namespace Tarko_lib {

// Polls the remotes once per Update and copies buttons, motion and pointer into the input table,
// channel by channel. Init registers the memory callbacks and starts the libraries; it has to run
// before Update. Update keeps the last record of each channel in s_lastStatus, which it uses to
// find changed buttons, and from which CheckStatus and CheckType answer. The assertion stops the
// build if a change to the input enumeration moves one of the checked slots.
static_assert(LI_KEY_APPS == 0xDD && LI_PAD1_RIGHT == 0x23D && LI_WII_PAD1_HORIZON_Y == 0x22A &&
                  LI_NUM_INPUT_TYPES == 574,
              "the table's slots are fixed");

// Indexed by channel and shared by all instances. It starts zeroed, so a button already held in
// the first usable record counts as a change and is written as a press.
KPADStatus lInputSystemWII::s_lastStatus[kNumChannels];
bool lInputSystemWII::s_bInit = false;

namespace {

// Blocks from here must go back through free32, which names the same allocator.
void* alloc32(u32 size) { return MEMAllocFromAllocator(&MyDemoAllocator2, size); }

u8 free32(void* block) {
    MEMFreeToAllocator(&MyDemoAllocator2, block);
    // The callback type wants a result, but MEMFreeToAllocator reports none, so this is a
    // constant.
    return 1;
}

// Pressing the button does not start the pairing by itself; this callback has to do it. Results
// other than 0 and 1 are ignored.
void SyncCallback(s32 result, s32 count) {
    if (result == 0) {
        lLogSys("KPAD", "SyncCallback: Sync button pressed\n");
        WPADStartSyncDevice();
    } else if (result == 1) {
        lLogSys("KPAD", "SyncCallback: Sync complete: %d controllers connected\n", (int)count);
    }
}

// Button bits and the slots they are written to, in the order they are written. The four
// directions go to both of their slot pairs, the plain ones first.
struct ButtonSlot {
    // Tested against the hold field of a record, which has a bit set for as long as the button is
    // down.
    u32 bit;
    lInputType slot;
};
const ButtonSlot kButtonSlots[] = {
    {WPAD_BUTTON_UP, LI_PAD1_UP},
    {WPAD_BUTTON_DOWN, LI_PAD1_DOWN},
    {WPAD_BUTTON_LEFT, LI_PAD1_LEFT},
    {WPAD_BUTTON_RIGHT, LI_PAD1_RIGHT},
    {WPAD_BUTTON_UP, LI_PAD1_DPAD_UP},
    {WPAD_BUTTON_DOWN, LI_PAD1_DPAD_DOWN},
    {WPAD_BUTTON_LEFT, LI_PAD1_DPAD_LEFT},
    {WPAD_BUTTON_RIGHT, LI_PAD1_DPAD_RIGHT},
    {WPAD_BUTTON_A, LI_WII_PAD1_BUTTON_A},
    {WPAD_BUTTON_B, LI_WII_PAD1_BUTTON_B},
    {WPAD_BUTTON_HOME, LI_WII_PAD1_BUTTON_HOME},
    {WPAD_BUTTON_PLUS, LI_WII_PAD1_BUTTON_PLUS},
    {WPAD_BUTTON_MINUS, LI_WII_PAD1_BUTTON_MINUS},
    {WPAD_BUTTON_1, LI_WII_PAD1_BUTTON_1},
    {WPAD_BUTTON_2, LI_WII_PAD1_BUTTON_2},
    {WPAD_BUTTON_Z, LI_WII_PAD1_BUTTON_Z},
    {WPAD_BUTTON_C, LI_WII_PAD1_BUTTON_C},
};

// Accepts the types up to WPAD_DEV_CLASSIC and those from WPAD_DEV_FUTURE up, apart from 253 and
// 254. Callers test for WPAD_DEV_NOT_FOUND first, so that a missing remote is not reported as an
// unknown device.
bool isKnownDevice(u8 type) { return type <= WPAD_DEV_CLASSIC || (type >= WPAD_DEV_FUTURE && type != 253 && type != 254); }

} // namespace

bool lInputSystemWII::Init(void*) {
    // The flag is static, so a second call, even on another instance, does not register or start
    // anything again.
    if (s_bInit) return true;
    lLogSys("KPAD", "Init KPAD\n");
    // Registered before KPADInit, because that call starts the WPAD library, which takes its
    // memory through these two functions.
    WPADRegisterAllocator(alloc32, free32);
    WPADSetSyncDeviceCallback(SyncCallback);
    KPADInit();
    for (s32 chan = 0; chan < (s32)kNumChannels; ++chan) KPADEnableDPD(chan);
    for (s32 chan = 0; chan < (s32)kNumChannels; ++chan) KPADEnableAimingMode(chan);
    for (s32 chan = 0; chan < (s32)kNumChannels; ++chan) KPADSetPosParam(chan, 0.015f, 1.0f);
    WPADSetAutoSleepTime(5);
    lLogSys("KPAD", "KPAD inited\n");
    s_bInit = true;
    return true;
}

void lInputSystemWII::Deinit() { lLogSys("KPAD", "Deinit\n"); }

// A channel that has no record this frame, or no usable remote, is passed over: the others are
// still read. Its complaint is logged when its device type changes to it, not every frame.
void lInputSystemWII::Update() {
    for (u32 chan = 0; chan < kNumChannels; ++chan) {
        KPADStatus status;
        // Asks for one record. With none, status has not been filled in and must not be read; the
        // channel's slots and last record stay as they were.
        if (KPADRead((s32)chan, &status, 1) < 1) continue;
        KPADStatus& last = s_lastStatus[chan];
        // Worked out before last is overwritten, as each path below stores the new record.
        bool news = status.devType != last.devType;
        if (status.devType == WPAD_DEV_NOT_FOUND) {
            if (news) lLogSys("KPAD", "No controller found\n");
            // Stored even without a remote, so that CheckStatus and CheckType learn of the loss
            // and the message is not repeated next frame.
            last = status;
            continue;
        }
        if (!isKnownDevice(status.devType)) {
            if (news) lLogSys("KPAD", "Unknown device!\n");
            last = status;
            continue;
        }

        for (const ButtonSlot& b : kButtonSlots) {
            bool now = (status.hold & b.bit) != 0;
            // Only a change is written. Pressing A writes 1.0 once, the frames while it is held
            // write nothing, and letting go writes 0.0. A slot altered elsewhere in the meantime
            // is therefore not restored until the button changes.
            if (now != ((last.hold & b.bit) != 0)) SetInputState(b.slot, now ? 1.0f : 0.0f, chan);
        }
        // Unlike buttons, these readings are written for every usable record, changed or not.
        SetInputState(LI_WII_PAD1_ACCEL_X, status.acc.x, chan);
        SetInputState(LI_WII_PAD1_ACCEL_Y, status.acc.y, chan);
        SetInputState(LI_WII_PAD1_ACCEL_Z, status.acc.z, chan);
        SetInputState(LI_WII_PAD1_VERTICAL_X, status.vertical.x, chan);
        SetInputState(LI_WII_PAD1_VERTICAL_Y, status.vertical.y, chan);
        SetInputState(LI_WII_PAD1_HORIZON_X, status.horizon.x, chan);
        SetInputState(LI_WII_PAD1_HORIZON_Y, status.horizon.y, chan);
        SetInputState(LI_WII_PAD1_DISTANCE, status.dist, chan);
        // The pointer in the remote library's centred coordinates; the mouse buttons are never
        // written (presses come from the A slot).
        SetInputState(LI_MOUSE_X_AXIS, status.pos.x, chan);
        SetInputState(LI_MOUSE_Y_AXIS, status.pos.y, chan);
        // Must come after the button loop, which compares against the previous record.
        last = status;
    }
}

// Answers from the record of the last Update first, and asks the library only if that shows a
// known device.
lInputStatus lInputSystemWII::CheckStatus(unsigned int channel) {
    if (channel >= kNumChannels) return LI_STATUS_DISCONNECTED;
    u8 type = s_lastStatus[channel].devType;
    if (type == WPAD_DEV_NOT_FOUND) return LI_STATUS_DISCONNECTED;
    if (!isKnownDevice(type)) return LI_STATUS_ERROR;
    // The stored record can be out of date, since Update leaves it alone when no new one arrives,
    // so the remote is probed now. Other probe errors still count as OK.
    return WPADProbe((s32)channel, nullptr) == WPAD_ERR_NO_CONTROLLER ? LI_STATUS_DISCONNECTED : LI_STATUS_OK;
}

// Reports the type as of the last Update without asking the library, so it can name a remote that
// has since gone; CheckStatus tells whether it is still there.
lInputDeviceType lInputSystemWII::CheckType(unsigned int channel) {
    if (channel >= kNumChannels) return LI_DEVICE_UNKNOWN;
    switch (s_lastStatus[channel].devType) {
    case WPAD_DEV_CORE: return LI_WII_DEVICE_WIIMOTE;
    case WPAD_DEV_NUNCHUK: return LI_WII_DEVICE_WIIMOTE_NUNCHUK;
    case WPAD_DEV_CLASSIC: return LI_WII_DEVICE_WIIMOTE_CLASSIC;
    case WPAD_DEV_FUTURE: return LI_WII_DEVICE_WIIMOTE_FUTURE;
    case WPAD_DEV_UNKNOWN: return LI_WII_DEVICE_WIIMOTE_UNKNOWN;
    // A missing remote ends here too, with the same answer as a channel out of range.
    default: return LI_DEVICE_UNKNOWN;
    }
}

} // namespace Tarko_lib
