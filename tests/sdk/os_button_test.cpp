// The console's RESET and POWER buttons on the host: the reset key, the close button and the
// termination signals reach the installed callbacks only from the frame's event poll.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include "host_internal.h"
#include "input_internal.h"
#include "sdk/host.h"
#include "sdk/os.h"

namespace {

// Counts callback runs, so the tests can check when a button request is delivered as well as
// whether it is. A key press or signal runs no callback itself; sdkhost::pumpEvents() does that
// later, and its result tells whether the program should end. Counters and callbacks outlive a
// single test, so the fixture resets them.
int g_resets = 0;
int g_powers = 0;
void onReset() { ++g_resets; }
void onPower() { ++g_powers; }

void pressResetKey() {
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_r;
    e.key.keysym.scancode = SDL_SCANCODE_R;
    e.key.keysym.mod = KMOD_LCTRL;
    sdkhost::internal::mouseKeyboardEvent(&e);
    // The release reuses the event, so it carries the same key and Ctrl modifier as the press.
    e.type = SDL_KEYUP;
    sdkhost::internal::mouseKeyboardEvent(&e);
}

class OSButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_resets = g_powers = 0;
        OSSetResetCallback(nullptr);
        OSSetPowerCallback(nullptr);
        // Comes after both callbacks are null, so delivering a leftover request cannot raise the
        // counters just zeroed.
        sdkhost::internal::deliverButtonRequests();
    }
    void TearDown() override {
        OSSetResetCallback(nullptr);
        OSSetPowerCallback(nullptr);
    }
};

TEST_F(OSButtonTest, SettersAnswerTheCallbackTheyReplace) {
    EXPECT_EQ(OSSetResetCallback(onReset), nullptr);
    EXPECT_EQ(OSSetResetCallback(nullptr), onReset);
    EXPECT_EQ(OSSetPowerCallback(onPower), nullptr);
    EXPECT_EQ(OSSetPowerCallback(onPower), onPower);
}

TEST_F(OSButtonTest, TheResetKeyRaisesTheCallbackAtTheNextPollOnly) {
    pressResetKey();
    EXPECT_FALSE(sdkhost::pumpEvents());
    EXPECT_EQ(g_resets, 0) << "no callback installed: the key does nothing";

    OSSetResetCallback(onReset);
    pressResetKey();
    EXPECT_EQ(g_resets, 0) << "not from inside the window's event";
    EXPECT_FALSE(sdkhost::pumpEvents()) << "a reset never ends the program";
    EXPECT_EQ(g_resets, 1);
    EXPECT_FALSE(sdkhost::pumpEvents());
    EXPECT_EQ(g_resets, 1) << "one press, one call";
}

// The only test that raises a signal: a second one would end the test program.
TEST_F(OSButtonTest, ASignalIsThePowerButtonWhenTheGameAnswersIt) {
    OSSetPowerCallback(onPower);
    // Must come before raise(): without a handler, SIGTERM's default action ends the test process.
    EXPECT_FALSE(sdkhost::pumpEvents()) << "the first poll installs the handlers";
    raise(SIGTERM);
    EXPECT_EQ(g_powers, 0) << "not from the signal handler";
    EXPECT_FALSE(sdkhost::pumpEvents()) << "the game's power path ends the program, not the host";
    EXPECT_EQ(g_powers, 1);
    EXPECT_FALSE(sdkhost::pumpEvents());
    EXPECT_EQ(g_powers, 1);
}

TEST_F(OSButtonTest, APowerRequestNobodyAnswersEndsTheProgram) {
    // Makes the request directly, without a signal. SetUp left no power callback, so the poll
    // answers true instead of calling one.
    sdkhost::internal::requestPower();
    EXPECT_TRUE(sdkhost::pumpEvents());
    EXPECT_TRUE(sdkhost::pumpEvents()) << "and the request stands";
}

} // namespace
