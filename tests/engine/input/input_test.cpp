// The input table and the remote system, driven by input scripts on channel 0 and by records
// put on the other channels.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "report_capture.h"
#include "sdk/input_script.h"
#include "sdk/kpad.h"
#include "sdk/vi.h"
#include "sdk/wpad.h"
#include "tarko/input/linputwii.h"

using namespace Tarko_lib;

namespace {

// Gives each test its own lInputSystemWII, selected as the global lInput and initialised before
// the test body runs. The script feeds channel 0. Tests that need other channels or odd device
// types put a KPADStatus on a channel themselves.
class InputSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // s_lastStatus is static, so it outlives the fixture's system. Without this clear, the
        // device types one test left behind would still stand when the next one starts.
        memset(lInputSystemWII::s_lastStatus, 0, sizeof lInputSystemWII::s_lastStatus);
        play("");
        lInputSystemBase::Select(&system);
        ASSERT_TRUE(system.Init(nullptr));
    }
    void TearDown() override {
        // Covers all four channels, whichever ones the test used, because the records handed over
        // are local variables of the test bodies.
        for (s32 chan = 0; chan < 4; ++chan) sdkhost::setKPADRecord(chan, nullptr);
        play("");
        system.Deinit();
        // lInput must stop pointing at `system` here, since the member is destroyed with the
        // fixture right after.
        lInputSystemBase::Select(nullptr);
    }
    void play(const char* script) {
        char error[256];
        // A failing ASSERT returns from play() only. The calling test is marked failed but runs on
        // with whatever script was in force.
        ASSERT_TRUE(sdkhost::setInputScript(script, error, sizeof error)) << error;
    }
    // One frame of the program: the retrace, then the input update.
    void frame() {
        // The retrace is what moves the script on by one frame, so it has to come before Update. A
        // bare Update() right after play() therefore sees frame 0 of the script.
        VIWaitForRetrace();
        lInput->Update();
    }
    // Reads the table, not the remote: between updates it gives whatever the last Update or
    // SetInputState left there.
    float a() const { return lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0); }

    lInputSystemWII system;
};

TEST_F(InputSystemTest, APressArrivesOnceAndStaysConsumedUntilPressedAgain) {
    // Counted in retraces, A goes down at 0, up at 4 and down again at 6. The loop below covers
    // frames 1 to 3, and the four single frame() calls after it are frames 4 to 7.
    play("press A\nwait 4\nrelease A\nwait 2\npress A\n");
    lInput->Update();
    EXPECT_EQ(a(), 1.0f) << "the press";
    // Consuming means writing 0 into the slot. It holds only because Update sets a button slot
    // when the button goes down and leaves it alone while the button stays held.
    lInput->SetInputState(LI_WII_PAD1_BUTTON_A, 0.0f, 0);  // a reader acts on it
    for (int f = 1; f <= 3; ++f) {
        frame();
        EXPECT_EQ(a(), 0.0f) << "still held in frame " << f << ", already consumed";
    }
    frame();
    EXPECT_EQ(a(), 0.0f) << "released";
    frame();
    EXPECT_EQ(a(), 0.0f);
    frame();
    EXPECT_EQ(a(), 1.0f) << "pressed again";
    frame();
    EXPECT_EQ(a(), 1.0f) << "a press nobody consumed stays";
}

// Directions are the case with two slots: UP has to set both LI_PAD1_UP and LI_PAD1_DPAD_UP, while
// A, B and the others set one.
TEST_F(InputSystemTest, EachButtonReachesItsSlotsOfPadZeroOnly) {
    struct Case {
        const char* button;
        std::vector<lInputType> slots;
    };
    const Case cases[] = {
        {"A", {LI_WII_PAD1_BUTTON_A}},
        {"B", {LI_WII_PAD1_BUTTON_B}},
        {"HOME", {LI_WII_PAD1_BUTTON_HOME}},
        {"PLUS", {LI_WII_PAD1_BUTTON_PLUS}},
        {"MINUS", {LI_WII_PAD1_BUTTON_MINUS}},
        {"1", {LI_WII_PAD1_BUTTON_1}},
        {"2", {LI_WII_PAD1_BUTTON_2}},
        {"UP", {LI_PAD1_UP, LI_PAD1_DPAD_UP}},
        {"DOWN", {LI_PAD1_DOWN, LI_PAD1_DPAD_DOWN}},
        {"LEFT", {LI_PAD1_LEFT, LI_PAD1_DPAD_LEFT}},
        {"RIGHT", {LI_PAD1_RIGHT, LI_PAD1_DPAD_RIGHT}},
    };
    // Pins three slot numbers, so a shift in the enum stops the build here. The scan below walks
    // plain numbers starting at LI_PAD1_DPAD_UP and depends on that numbering.
    static_assert(LI_PAD1_UP == 0x23A && LI_PAD1_DPAD_UP == 0x206 && LI_WII_PAD1_BUTTON_A == 0x21A);
    for (const Case& c : cases) {
        // The release one frame later matters twice: it is checked after frame(), and it leaves no
        // slot set for the next button's scan.
        play((std::string("press ") + c.button + "\nwait 1\nrelease " + c.button).c_str());
        lInput->Update();
        // Every button slot of every pad: only this button's, in pad 0, is set.
        for (u32 pad = 0; pad < 8; ++pad) {
            for (u32 slot = LI_PAD1_DPAD_UP; slot <= LI_PAD1_RIGHT; ++slot) {
                // The sensor slots lie in the middle of the scanned range and hold axis values, so
                // the 0 or 1 expected of buttons does not apply to them.
                if (slot >= LI_WII_PAD1_ACCEL_X && slot <= LI_WII_PAD1_HORIZON_Y) continue;
                bool mine = false;
                // For UP this is true at 0x206 and 0x23A of pad 0. The same two slots of pads 1 to
                // 7 must still read 0.
                for (lInputType s : c.slots) mine |= pad == 0 && s == slot;
                ASSERT_EQ(lInput->GetInputState((lInputType)slot, pad), mine ? 1.0f : 0.0f)
                    << c.button << ": slot " << std::hex << slot << " of pad " << pad;
            }
        }
        frame();
        for (lInputType s : c.slots) EXPECT_EQ(lInput->GetInputState(s, 0), 0.0f) << c.button << " released";
    }
}

TEST_F(InputSystemTest, PointerAndSensorsAreWrittenEveryFrame) {
    play("drag 0 0 639 479 2\n");
    // The expected values come from KPADRead itself, by playing the script once without the input
    // system. Nothing about how a drag maps to coordinates is repeated here.
    KPADStatus expected[3];
    for (int f = 0; f < 3; ++f) {
        // No retrace before the first sample, so the three samples are script frames 0, 1 and 2.
        // The second loop must step the same way or the comparison is off by a frame.
        if (f) VIWaitForRetrace();
        ASSERT_EQ(KPADRead(0, &expected[f], 1), 1);
    }
    // Setting the same script again starts it from its first frame. Without this, the updates
    // would continue where the KPADRead loop stopped.
    play("drag 0 0 639 479 2\n");
    for (int f = 0; f < 3; ++f) {
        if (f) VIWaitForRetrace();
        // A reader's write into an axis does not survive the next update.
        lInput->SetInputState(LI_MOUSE_X_AXIS, 123.0f, 0);
        lInput->Update();
        EXPECT_EQ(lInput->GetInputState(LI_MOUSE_X_AXIS, 0), expected[f].pos.x) << "frame " << f;
        EXPECT_EQ(lInput->GetInputState(LI_MOUSE_Y_AXIS, 0), expected[f].pos.y) << "frame " << f;
    }
    // Guards against a pointer that stands still, for which the equalities above would hold
    // without showing that each frame was written.
    EXPECT_LT(expected[0].pos.x, expected[1].pos.x);
    EXPECT_LT(expected[1].pos.x, expected[2].pos.x);
    // The table now holds the third update, so the sensors are compared with expected[2].
    EXPECT_EQ(lInput->GetInputState(LI_WII_PAD1_ACCEL_Y, 0), expected[2].acc.y);
    EXPECT_EQ(lInput->GetInputState(LI_WII_PAD1_DISTANCE, 0), expected[2].dist);
    EXPECT_EQ(lInput->GetInputState(LI_WII_PAD1_VERTICAL_Y, 0), expected[2].vertical.y);
    EXPECT_EQ(lInput->GetInputState(LI_WII_PAD1_HORIZON_X, 0), expected[2].horizon.x);
    // The pointer's presses come from A; the mouse buttons are never written.
    EXPECT_EQ(lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0), 1.0f);
    EXPECT_EQ(lInput->GetInputState(LI_MOUSE_BUTTON1, 0), 0.0f);
    for (u32 pad = 1; pad < 8; ++pad) EXPECT_EQ(lInput->GetInputState(LI_MOUSE_X_AXIS, pad), 0.0f) << pad;
}

TEST_F(InputSystemTest, SlotsAndPadsOutsideTheTableReadZeroAndIgnoreWrites) {
    // Copies the whole table, 8 pads of 574 slots, so that a stray write to any entry shows up.
    std::vector<float> before(system._inputStateTable, system._inputStateTable + 8 * 574);
    struct Case {
        u32 slot, pad;
    };
    // Slot and pad need separate range checks. With an index of pad * 574 + slot, slot 574 of pad
    // 0 would be 574, still inside the table but belonging to pad 1. Slot 0xFFFFFFFF of pad 0
    // would wrap to one entry before the table in signed terms.
    const Case outside[] = {{574, 0}, {600, 0}, {0xFFFFFFFF, 0}, {LI_WII_PAD1_BUTTON_A, 8},
                            {LI_WII_PAD1_BUTTON_A, 100}, {0, 0xFFFFFFFF}, {573, 8}};
    for (const Case& c : outside) {
        lInput->SetInputState((lInputType)c.slot, 5.0f, c.pad);
        EXPECT_EQ(lInput->GetInputState((lInputType)c.slot, c.pad), 0.0f) << c.slot << ", " << c.pad;
    }
    EXPECT_TRUE(std::equal(before.begin(), before.end(), system._inputStateTable)) << "nothing written";
    // The corners of the table itself.
    lInput->SetInputState((lInputType)573, 2.0f, 7);
    // The last slot of the last pad: 7 * 574 + 573 = 4591 = 8 * 574 - 1.
    EXPECT_EQ(system._inputStateTable[8 * 574 - 1], 2.0f);
    // LI_NONE is stored and read back like other slots; it is not filtered out.
    lInput->SetInputState(LI_NONE, 3.0f, 0);
    EXPECT_EQ(lInput->GetInputState(LI_NONE, 0), 3.0f);
}

TEST_F(InputSystemTest, AnAbsentRemoteReadsAsAbsentWithoutLogging) {
    lInput->Update();
    EXPECT_EQ(lInput->CheckStatus(0), LI_STATUS_OK);
    // The script gives only channel 0 a remote. Channel 4 below does not exist and gets the same
    // answer as an empty one.
    for (u32 chan = 1; chan < 4; ++chan) EXPECT_EQ(lInput->CheckStatus(chan), LI_STATUS_DISCONNECTED) << chan;
    EXPECT_EQ(lInput->CheckStatus(4), LI_STATUS_DISCONNECTED);
    EXPECT_EQ(lInput->CheckType(7), LI_DEVICE_UNKNOWN);

    // A is pressed at frame 50. The 40 quiet frames and the 10 after them add up to exactly that
    // frame, so changing one count means changing the others.
    play("wait 50\npress A\n");
    lInput->Update();
    WPADDisconnect(0);
    // Starts after the disconnect, so only what the updates log is compared.
    ReportCapture log;
    for (int f = 0; f < 40; ++f) frame();
    EXPECT_EQ(log.text(), "") << "absent channels are quiet";
    EXPECT_EQ(lInput->CheckStatus(0), LI_STATUS_DISCONNECTED);
    EXPECT_EQ(a(), 0.0f);
    for (int f = 0; f < 10; ++f) frame();
    EXPECT_EQ(lInput->CheckStatus(0), LI_STATUS_OK) << "a press wakes it";
    EXPECT_EQ(a(), 1.0f);
}

TEST_F(InputSystemTest, AChannelWithoutAUsableRemoteIsLoggedOnceAndPassedOver) {
    KPADStatus missing = {};
    missing.devType = WPAD_DEV_NOT_FOUND;
    // B is held in the record on purpose: if Update read buttons without looking at the device
    // type first, the slot would become 1.
    missing.hold = WPAD_BUTTON_B;
    KPADStatus strange = {};
    strange.devType = 7;
    KPADStatus remote = {};
    remote.devType = WPAD_DEV_CORE;
    remote.hold = WPAD_BUTTON_A;
    sdkhost::setKPADRecord(0, &missing);
    sdkhost::setKPADRecord(1, &strange);
    sdkhost::setKPADRecord(2, &remote);
    ReportCapture log;
    for (int f = 0; f < 5; ++f) frame();
    // Five updates but one line per channel, in channel order, so the complaint depends on a
    // change of device type and not on each read.
    EXPECT_EQ(log.text(), "KPAD    : No controller found\nKPAD    : Unknown device!\n");
    EXPECT_EQ(lInput->GetInputState(LI_WII_PAD1_BUTTON_B, 0), 0.0f) << "nothing read from a missing remote";
    EXPECT_EQ(lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 2), 1.0f) << "the channels after them are read";
    EXPECT_EQ(lInput->CheckStatus(0), LI_STATUS_DISCONNECTED);
    EXPECT_EQ(lInput->CheckStatus(1), LI_STATUS_ERROR);

    // The complaint comes back when the remote goes and comes again.
    sdkhost::setKPADRecord(0, &remote);
    // One update with a usable remote is enough to rearm the message. The two updates that follow
    // with the missing one must add a single line between them.
    frame();
    sdkhost::setKPADRecord(0, &missing);
    frame();
    frame();
    EXPECT_EQ(log.text(), "KPAD    : No controller found\nKPAD    : Unknown device!\nKPAD    : No controller found\n");
}

TEST_F(InputSystemTest, StatusAndTypeFollowTheLastDeviceType) {
    // Status and type are judged separately: WPAD_DEV_NOT_SUPPORTED counts as connected although
    // its type is unknown, while numbers without a device, such as 3 or 250, are errors.
    struct Case {
        u8 devType;
        lInputStatus status;
        lInputDeviceType type;
    };
    const Case cases[] = {
        {WPAD_DEV_CORE, LI_STATUS_OK, LI_WII_DEVICE_WIIMOTE},
        {WPAD_DEV_NUNCHUK, LI_STATUS_OK, LI_WII_DEVICE_WIIMOTE_NUNCHUK},
        {WPAD_DEV_CLASSIC, LI_STATUS_OK, LI_WII_DEVICE_WIIMOTE_CLASSIC},
        {WPAD_DEV_FUTURE, LI_STATUS_OK, LI_WII_DEVICE_WIIMOTE_FUTURE},
        {WPAD_DEV_NOT_SUPPORTED, LI_STATUS_OK, LI_DEVICE_UNKNOWN},
        {WPAD_DEV_UNKNOWN, LI_STATUS_OK, LI_WII_DEVICE_WIIMOTE_UNKNOWN},
        {WPAD_DEV_NOT_FOUND, LI_STATUS_DISCONNECTED, LI_DEVICE_UNKNOWN},
        {3, LI_STATUS_ERROR, LI_DEVICE_UNKNOWN},
        {250, LI_STATUS_ERROR, LI_DEVICE_UNKNOWN},
        {254, LI_STATUS_ERROR, LI_DEVICE_UNKNOWN},
    };
    for (const Case& c : cases) {
        KPADStatus record = {};
        // Only the device type differs from zero, so neither answer can come from buttons or
        // sensors.
        record.devType = c.devType;
        sdkhost::setKPADRecord(0, &record);
        frame();
        EXPECT_EQ(lInput->CheckStatus(0), c.status) << (int)c.devType;
        EXPECT_EQ(lInput->CheckType(0), c.type) << (int)c.devType;
    }
    // A usable device type on an empty channel: the probe decides.
    KPADStatus record = {};
    record.devType = WPAD_DEV_CORE;
    sdkhost::setKPADRecord(3, &record);
    frame();
    // Channel 0 reports LI_STATUS_OK for this same device type in the table above. The difference
    // is that no remote is connected to channel 3.
    EXPECT_EQ(lInput->CheckStatus(3), LI_STATUS_DISCONNECTED);
}

TEST_F(InputSystemTest, InitBringsTheLibrariesUpOnce) {
    ReportCapture log;
    EXPECT_TRUE(system.Init(nullptr));
    lInputSystemWII other;
    // A fresh object logs nothing either, so whether the libraries are up is remembered outside
    // the single object.
    EXPECT_TRUE(other.Init(nullptr));
    EXPECT_EQ(log.text(), "") << "the libraries came up in SetUp";
    system.Deinit();
    EXPECT_EQ(log.text(), "KPAD    : Deinit\n");
    // The count is a fixed four channels and does not drop after Deinit. TearDown will call Deinit
    // on this object once more.
    EXPECT_EQ(system.NumDevices(), 4u);
}

// Counts what Select tells it.
struct FocusCounter : lInputSystemWII {
    std::vector<bool> told;
    // Replaces the base version without calling it; the order of the entries is the order in which
    // Select made its calls.
    void GlobalFocus(bool focus) override { told.push_back(focus); }
};

TEST_F(InputSystemTest, SelectTellsTheOldAndTheNewSystem) {
    FocusCounter first, second;
    // Deselects the fixture's system, so the run starts with nothing selected.
    lInputSystemBase::Select(nullptr);
    lInputSystemBase::Select(&first);
    lInputSystemBase::Select(&first);
    EXPECT_EQ(first.told, std::vector<bool>({true})) << "selecting the selected one says nothing";
    lInputSystemBase::Select(&second);
    EXPECT_EQ(first.told, std::vector<bool>({true, false}));
    EXPECT_EQ(second.told, std::vector<bool>({true}));
    EXPECT_EQ(lInput, &second);
    // Needed beyond the check itself: both counters are locals, and lInput must not point at one
    // of them after the test returns.
    lInputSystemBase::Select(nullptr);
    EXPECT_EQ(second.told, std::vector<bool>({true, false}));
    EXPECT_EQ(lInput, nullptr);
}

} // namespace
