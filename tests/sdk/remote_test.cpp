// The host's remotes: the pointer's coordinates, the empty channels, the information request,
// switching off, and the mouse and keyboard of the window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "input_internal.h"
#include "remote_internal.h"
#include "sdk/host.h"
#include "sdk/input_script.h"
#include "sdk/kpad.h"
#include "sdk/vi.h"
#include "sdk/wpad.h"

namespace {

class RemoteTest : public ::testing::Test {
protected:
    // Each test starts from a remote at rest: the window's mouse and keyboard as at start, and
    // the channel's previous record (which edges are counted from) one of nothing held.
    void SetUp() override {
        sdkhost::internal::mouseKeyboardReset();
        play("");
        KPADEnableDPD(0);
        read();
    }
    void TearDown() override {
        play("");
        sdkhost::config().sensorBarPosition = WPAD_SENSOR_BAR_BOTTOM;
        sdkhost::config().tvFormat = VI_EURGB60;
    }
    void play(const char* script) {
        char error[256];
        ASSERT_TRUE(sdkhost::setInputScript(script, error, sizeof error)) << error;
    }
    KPADStatus read() {
        KPADStatus s = {};
        EXPECT_EQ(KPADRead(0, &s, 1), 1);
        return s;
    }
};

// Where the game puts the pointer: its own mapping from the remote's centred coordinates to
// fractions and whole pixels of the 640x480 surface, in the game's float arithmetic.
struct GamePointer {
    float fx, fy;
    int px, py;
};
GamePointer gameMapping(float rawX, float rawY, u8 sensorBar, bool ntsc) {
    const float s = ntsc ? 0.903226f : 1.0f;
    if (ntsc) rawY *= 0.903226f;  // the main loop's NTSC step, after every read
    float x = (rawX + 2.7f * 0.5f) / (5.4f * 0.5f);
    float y = sensorBar == 0 ? (rawY + 1.2f * 0.5f) / (3.2f * 0.5f) : (rawY + 2.0f * 0.5f) / (3.2f * 0.5f);
    x = x > 1.0f ? 1.0f : x < 0.0f ? 0.0f : x;
    y = y > 1.0f / s ? 1.0f / s : y < 0.0f ? 0.0f : y;
    return GamePointer{x, y, (int)(x * 640), (int)(y * 480)};
}

TEST_F(RemoteTest, ThePointerLandsOnThePixelUnderTheMouse) {
    struct Setting {
        u8 sensorBar;
        u32 tvFormat;
    };
    const Setting settings[] = {{WPAD_SENSOR_BAR_BOTTOM, VI_EURGB60},
                                {WPAD_SENSOR_BAR_TOP, VI_EURGB60},
                                {WPAD_SENSOR_BAR_BOTTOM, VI_NTSC},
                                {WPAD_SENSOR_BAR_TOP, VI_PAL}};
    for (const Setting& setting : settings) {
        sdkhost::config().sensorBarPosition = setting.sensorBar;
        sdkhost::config().tvFormat = setting.tvFormat;
        SCOPED_TRACE("sensor bar " + std::to_string(setting.sensorBar) + ", TV format " +
                     std::to_string(setting.tvFormat));
        // Corners and centre: the pointer is at the middle of the pixel.
        const int points[][2] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}};
        for (const auto& pt : points) {
            play(("point " + std::to_string(pt[0]) + " " + std::to_string(pt[1])).c_str());
            KPADStatus s = read();
            GamePointer g = gameMapping(s.pos.x, s.pos.y, setting.sensorBar, setting.tvFormat == VI_NTSC);
            EXPECT_NEAR(g.fx, (pt[0] + 0.5) / 640.0, 1e-6) << pt[0] << ", " << pt[1];
            EXPECT_NEAR(g.fy, (pt[1] + 0.5) / 480.0, 1e-6) << pt[0] << ", " << pt[1];
        }
        // Every column and every row comes back as itself.
        std::string drag = "drag 0 0 639 479 639\n";
        play(drag.c_str());
        for (int k = 0; k <= 639; ++k) {
            KPADStatus s = read();
            GamePointer g = gameMapping(s.pos.x, s.pos.y, setting.sensorBar, setting.tvFormat == VI_NTSC);
            int expectY = (479 * k * 2 + 639) / (2 * 639);
            ASSERT_EQ(g.px, k);
            ASSERT_EQ(g.py, expectY) << "column " << k;
            VIWaitForRetrace();
        }
    }
}

TEST_F(RemoteTest, ThePointerIsOnlyThereWithTheCameraOn) {
    play("point 0 0");
    KPADDisableDPD(0);
    KPADStatus s = read();
    EXPECT_EQ(s.pointerValid, 0);
    EXPECT_EQ(s.pos.x, 0.0f);
    EXPECT_EQ(s.pos.y, 0.0f);
    KPADEnableDPD(0);
    s = read();
    EXPECT_EQ(s.pointerValid, 1);
    EXPECT_LT(s.pos.x, -1.3f);
}

TEST_F(RemoteTest, OnlyChannelZeroHasARemote) {
    u32 type = 99;
    EXPECT_EQ(WPADProbe(0, &type), WPAD_ERR_NONE);
    EXPECT_EQ(type, (u32)WPAD_DEV_CORE);
    EXPECT_EQ(WPADProbe(0, nullptr), WPAD_ERR_NONE);
    KPADStatus s;
    for (s32 chan : {1, 2, 3, 4, -1, 1000}) {
        EXPECT_EQ(WPADProbe(chan, &type), WPAD_ERR_NO_CONTROLLER) << chan;
        EXPECT_EQ(KPADRead(chan, &s, 1), 0) << chan;
    }
    EXPECT_EQ(KPADRead(0, nullptr, 1), 0);
    EXPECT_EQ(KPADRead(0, &s, 0), 0);
    s = read();
    EXPECT_EQ(s.devType, WPAD_DEV_CORE);
    EXPECT_EQ(s.error, WPAD_ERR_NONE);
}

TEST_F(RemoteTest, ButtonEdgesAreCountedFromTheChannelsPreviousRecord) {
    play("press A\nwait 1\npress B\nwait 1\nrelease A\n");
    KPADStatus s = read();
    EXPECT_EQ(s.hold, (u32)WPAD_BUTTON_A);
    EXPECT_EQ(s.trigger, (u32)WPAD_BUTTON_A);
    s = read();  // the same frame: held, no new press
    EXPECT_EQ(s.hold, (u32)WPAD_BUTTON_A);
    EXPECT_EQ(s.trigger, 0u);
    VIWaitForRetrace();
    s = read();
    EXPECT_EQ(s.trigger, (u32)WPAD_BUTTON_B);
    EXPECT_EQ(s.release, 0u);
    VIWaitForRetrace();
    s = read();
    EXPECT_EQ(s.hold, (u32)WPAD_BUTTON_B);
    EXPECT_EQ(s.release, (u32)WPAD_BUTTON_A);
}

struct InfoCall {
    int calls = 0;
    s32 chan = -1, result = 99;
};
InfoCall g_info;
void onInfo(s32 chan, s32 result) {
    ++g_info.calls;
    g_info.chan = chan;
    g_info.result = result;
}

TEST_F(RemoteTest, InformationArrivesAfterTheRequestHasReturned) {
    g_info = InfoCall();
    WPADInfo info = {};
    ASSERT_EQ(WPADGetInfoAsync(0, &info, onInfo), WPAD_ERR_NONE);
    EXPECT_EQ(g_info.calls, 0) << "not inside the call";
    WPADInfo other = {};
    EXPECT_EQ(WPADGetInfoAsync(0, &other, onInfo), WPAD_ERR_BUSY);
    EXPECT_EQ(g_info.calls, 0);

    read();
    EXPECT_EQ(g_info.calls, 1);
    EXPECT_EQ(g_info.chan, 0);
    EXPECT_EQ(g_info.result, WPAD_ERR_NONE);
    EXPECT_EQ(info.led, 1) << "the player-1 light";
    EXPECT_EQ(info.attached, FALSE);
    read();
    EXPECT_EQ(g_info.calls, 1) << "once";

    EXPECT_EQ(WPADGetInfoAsync(1, &info, onInfo), WPAD_ERR_NO_CONTROLLER);
    read();
    EXPECT_EQ(g_info.calls, 1) << "no completion for an empty channel";

    // A request dropped by a disconnection never completes.
    ASSERT_EQ(WPADGetInfoAsync(0, &info, onInfo), WPAD_ERR_NONE);
    WPADDisconnect(0);
    VIWaitForRetrace();
    WPADProbe(0, nullptr);
    EXPECT_EQ(g_info.calls, 1);
}

TEST_F(RemoteTest, ASwitchedOffRemoteWakesAtItsNextPress) {
    play("press B\nwait 3\nrelease B\nwait 2\npress A\n");
    read();
    WPADDisconnect(0);
    KPADStatus s;
    for (int f = 0; f < 5; ++f) {
        EXPECT_EQ(KPADRead(0, &s, 1), 0) << "frame " << f;
        EXPECT_EQ(WPADProbe(0, nullptr), WPAD_ERR_NO_CONTROLLER) << "frame " << f;
        VIWaitForRetrace();
    }
    s = read();
    EXPECT_EQ(s.hold, (u32)WPAD_BUTTON_A);
    EXPECT_EQ(WPADProbe(0, nullptr), WPAD_ERR_NONE);
}

// ---- The mouse and keyboard -------------------------------------------------------------------

SDL_Event mouseButton(bool down, Uint8 button, int x = 5, int y = 6) {
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event key(bool down, SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, bool repeat = false,
              Uint16 mod = KMOD_NONE) {
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class MouseKeyboardTest : public ::testing::Test {
protected:
    // Each test starts as a program does: nothing held, the mouse not seen over the window.
    void SetUp() override { sdkhost::internal::mouseKeyboardReset(); }
    void send(const SDL_Event& e) { sdkhost::internal::mouseKeyboardEvent(&e); }
    u32 latch() { return sdkhost::internal::mouseKeyboardLatch().hold; }
};

// Until the window's mouse is seen, the remote points nowhere (a reading's pointer is not valid,
// whatever its camera), rather than at the middle of the screen; a key does not change that, a
// move of the mouse does. A mouse that leaves the window points nowhere again, not at the edge it
// crossed, until it comes back; one that leaves in a drag is told of as its button comes up.
TEST_F(MouseKeyboardTest, ThePointerIsNowhereWhileTheMouseIsNotOverTheWindow) {
    char error[256];
    ASSERT_TRUE(sdkhost::setInputScript(nullptr, error, sizeof error)) << error;
    KPADEnableDPD(0);
    auto reading = [] {
        VIWaitForRetrace();
        KPADStatus s = {};
        EXPECT_EQ(KPADRead(0, &s, 1), 1);
        return s;
    };
    EXPECT_TRUE(sdkhost::internal::mouseKeyboardLatch().nowhere);
    EXPECT_EQ(0, reading().pointerValid);
    send(key(true, SDLK_HOME));
    send(key(false, SDLK_HOME));
    EXPECT_EQ(0, reading().pointerValid) << "a key points at nothing";
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 50;
    send(motion);
    const KPADStatus s = reading();
    EXPECT_EQ(1, s.pointerValid);
    f32 x = 0, y = 0;
    sdkhost::internal::pointerPixel(s.pos, &x, &y);
    EXPECT_EQ(100, (int)x);
    EXPECT_EQ(50, (int)y);
    EXPECT_FALSE(sdkhost::internal::mouseKeyboardLatch().nowhere);

    // Out across the left edge: the last move is to the edge, then the window tells of the leaving.
    SDL_Event leave = {};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    motion.motion.x = 0;
    send(motion);
    send(leave);
    EXPECT_EQ(0, reading().pointerValid) << "the mouse is gone from the window";
    EXPECT_EQ(0, reading().pointerValid) << "for as long as it is away";
    EXPECT_FALSE(sdkhost::internal::mouseKeyboardPointerSeen()) << "the window looks for it where it comes back";
    motion.motion.x = 300;
    motion.motion.y = 200;
    send(motion);
    sdkhost::internal::pointerPixel(reading().pos, &x, &y);
    EXPECT_EQ(300, (int)x) << "back over the window";
    EXPECT_EQ(200, (int)y);

    // A drag out of the window: the mouse is held to the window's edge while A is down, and
    // leaves it as A comes up.
    send(mouseButton(true, SDL_BUTTON_LEFT, 300, 200));
    motion.motion.x = -93;
    send(motion);
    KPADStatus dragged = reading();
    EXPECT_EQ(1, dragged.pointerValid);
    EXPECT_EQ((u32)WPAD_BUTTON_A, dragged.hold);
    sdkhost::internal::pointerPixel(dragged.pos, &x, &y);
    EXPECT_EQ(0, (int)x);
    send(mouseButton(false, SDL_BUTTON_LEFT, -93, 200));
    send(leave);
    const KPADStatus released = reading();
    EXPECT_EQ(0, released.pointerValid);
    EXPECT_EQ((u32)WPAD_BUTTON_A, released.release);
}

TEST_F(MouseKeyboardTest, ButtonsAndKeysHoldTheirRemoteButtons) {
    struct Case {
        const char* what;
        SDL_Event down, up;
        u32 bit;
    };
    const Case cases[] = {
        {"left button", mouseButton(true, SDL_BUTTON_LEFT), mouseButton(false, SDL_BUTTON_LEFT), WPAD_BUTTON_A},
        {"right button", mouseButton(true, SDL_BUTTON_RIGHT), mouseButton(false, SDL_BUTTON_RIGHT), WPAD_BUTTON_B},
        {"middle button", mouseButton(true, SDL_BUTTON_MIDDLE), mouseButton(false, SDL_BUTTON_MIDDLE), 0},
        {"Escape", key(true, SDLK_ESCAPE), key(false, SDLK_ESCAPE), WPAD_BUTTON_HOME},
        {"Home", key(true, SDLK_HOME, SDL_SCANCODE_HOME), key(false, SDLK_HOME, SDL_SCANCODE_HOME), WPAD_BUTTON_HOME},
        {"+", key(true, SDLK_PLUS), key(false, SDLK_PLUS), WPAD_BUTTON_PLUS},
        {"= (+ unshifted)", key(true, SDLK_EQUALS), key(false, SDLK_EQUALS), WPAD_BUTTON_PLUS},
        {"keypad +", key(true, SDLK_KP_PLUS), key(false, SDLK_KP_PLUS), WPAD_BUTTON_PLUS},
        {"-", key(true, SDLK_MINUS), key(false, SDLK_MINUS), WPAD_BUTTON_MINUS},
        {"keypad -", key(true, SDLK_KP_MINUS), key(false, SDLK_KP_MINUS), WPAD_BUTTON_MINUS},
        {"1 (by position)", key(true, SDLK_AMPERSAND, SDL_SCANCODE_1), key(false, SDLK_AMPERSAND, SDL_SCANCODE_1),
         WPAD_BUTTON_1},
        {"2", key(true, SDLK_2, SDL_SCANCODE_2), key(false, SDLK_2, SDL_SCANCODE_2), WPAD_BUTTON_2},
        {"up", key(true, SDLK_UP, SDL_SCANCODE_UP), key(false, SDLK_UP, SDL_SCANCODE_UP), WPAD_BUTTON_UP},
        {"down", key(true, SDLK_DOWN, SDL_SCANCODE_DOWN), key(false, SDLK_DOWN, SDL_SCANCODE_DOWN), WPAD_BUTTON_DOWN},
        {"left", key(true, SDLK_LEFT, SDL_SCANCODE_LEFT), key(false, SDLK_LEFT, SDL_SCANCODE_LEFT), WPAD_BUTTON_LEFT},
        {"right", key(true, SDLK_RIGHT, SDL_SCANCODE_RIGHT), key(false, SDLK_RIGHT, SDL_SCANCODE_RIGHT),
         WPAD_BUTTON_RIGHT},
        {"a letter", key(true, SDLK_q, SDL_SCANCODE_Q), key(false, SDLK_q, SDL_SCANCODE_Q), 0},
    };
    for (const Case& c : cases) {
        send(c.down);
        EXPECT_EQ(latch(), c.bit) << c.what;
        EXPECT_EQ(latch(), c.bit) << c.what << " still held";
        send(c.up);
        EXPECT_EQ(latch(), 0u) << c.what << " released";
    }
}

TEST_F(MouseKeyboardTest, AClickBetweenTwoFramesIsSeenForOneFrame) {
    send(mouseButton(true, SDL_BUTTON_LEFT, 17, 33));
    send(mouseButton(false, SDL_BUTTON_LEFT, 18, 34));
    sdkhost::RemoteState s = sdkhost::internal::mouseKeyboardLatch();
    EXPECT_EQ(s.hold, (u32)WPAD_BUTTON_A);
    EXPECT_EQ(s.x, 18);
    EXPECT_EQ(s.y, 34);
    EXPECT_EQ(latch(), 0u);
}

TEST_F(MouseKeyboardTest, AButtonHeldByTwoKeysComesUpWithTheLast) {
    send(key(true, SDLK_ESCAPE));
    send(key(true, SDLK_HOME));
    send(key(true, SDLK_HOME, SDL_SCANCODE_UNKNOWN, true));  // auto-repeat
    send(key(false, SDLK_ESCAPE));
    EXPECT_EQ(latch(), (u32)WPAD_BUTTON_HOME);
    send(key(false, SDLK_HOME));
    EXPECT_EQ(latch(), 0u) << "a repeat holds nothing";

    // A window that loses the focus never sees its keys come up.
    send(key(true, SDLK_UP, SDL_SCANCODE_UP));
    send(mouseButton(true, SDL_BUTTON_LEFT));
    EXPECT_EQ(latch(), (u32)(WPAD_BUTTON_UP | WPAD_BUTTON_A));
    SDL_Event focus = {};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(focus);
    EXPECT_EQ(latch(), 0u);
}

TEST_F(MouseKeyboardTest, ThePointerStaysOnTheScreen) {
    struct Case {
        int x, y, expectX, expectY;
    };
    const Case cases[] = {{10, 20, 10, 20}, {-5, -1, 0, 0}, {640, 480, 639, 479}, {5000, 100, 639, 100}};
    for (const Case& c : cases) {
        SDL_Event e = {};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = c.x;
        e.motion.y = c.y;
        send(e);
        sdkhost::RemoteState s = sdkhost::internal::mouseKeyboardLatch();
        EXPECT_EQ(s.x, c.expectX) << c.x;
        EXPECT_EQ(s.y, c.expectY) << c.y;
    }
}

int g_resets = 0;
void onReset() { ++g_resets; }

// The keys by what they do. Letters a player may type out of habit (a name, say) must do
// nothing: R once reset the game and H opened the home-button menu, losing what was typed.
TEST(KeyMap, KeysGiveTheirButtonsAndTheWindowsActions) {
    using sdkhost::internal::keyAction;
    struct Case {
        const char* what;
        SDL_Keycode sym;
        SDL_Scancode scancode;
        Uint16 mod;
        u32 button;
        bool reset, fullscreen;
    };
    const Case cases[] = {
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, WPAD_BUTTON_HOME, false, false},
        {"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, WPAD_BUTTON_HOME, false, false},
        {"H", SDLK_h, SDL_SCANCODE_H, KMOD_NONE, 0, false, false},
        {"shifted H", SDLK_h, SDL_SCANCODE_H, KMOD_LSHIFT, 0, false, false},
        {"R", SDLK_r, SDL_SCANCODE_R, KMOD_NONE, 0, false, false},
        {"shifted R", SDLK_r, SDL_SCANCODE_R, KMOD_RSHIFT, 0, false, false},
        {"Alt+R", SDLK_r, SDL_SCANCODE_R, KMOD_LALT, 0, false, false},
        {"Ctrl+R", SDLK_r, SDL_SCANCODE_R, KMOD_LCTRL, 0, true, false},
        {"right Ctrl+R, Caps Lock on", SDLK_r, SDL_SCANCODE_R, KMOD_RCTRL | KMOD_CAPS, 0, true, false},
        {"Ctrl+R where R is elsewhere", SDLK_r, SDL_SCANCODE_O, KMOD_LCTRL, 0, true, false},
        {"F11", SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, 0, false, true},
        {"Alt+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, 0, false, true},
        {"AltGr+keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT, 0, false, true},
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 0, false, false},
        {"Ctrl+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL, 0, false, false},
        {"a letter", SDLK_q, SDL_SCANCODE_Q, KMOD_NONE, 0, false, false},
        {"+", SDLK_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NONE, WPAD_BUTTON_PLUS, false, false},
        {"1 (by position)", SDLK_AMPERSAND, SDL_SCANCODE_1, KMOD_NONE, WPAD_BUTTON_1, false, false},
        {"up with Ctrl held", SDLK_UP, SDL_SCANCODE_UP, KMOD_LCTRL, WPAD_BUTTON_UP, false, false},
    };
    for (const Case& c : cases) {
        const sdkhost::internal::KeyAction a = keyAction(c.sym, c.scancode, c.mod);
        EXPECT_EQ(a.button, c.button) << c.what;
        EXPECT_EQ(a.reset, c.reset) << c.what;
        EXPECT_EQ(a.fullscreen, c.fullscreen) << c.what;
    }
}

// A script's reset line presses RESET once, at the first look for the buttons at or after its
// frame; looks that miss its frame press it at the next. A reset that comes while nothing
// listens is lost, as on the console, and not pressed later.
TEST_F(RemoteTest, AScriptsResetLinesPressResetAtTheirFrames) {
    g_resets = 0;
    // Resets in frames 2, 5 (twice), 6, 9 and 11.
    play("wait 2\nreset\nwait 3\nreset\nRESET\nwait 1\nreset\nwait 3\nreset\nwait 2\nreset\n");
    sdkhost::internal::setResetKeyHandler(onReset);
    std::string pressed;
    for (int frame = 0; frame <= 13; ++frame) {
        if (frame == 9) sdkhost::internal::setResetKeyHandler(nullptr);  // nothing listens in frame 9
        if (frame == 10) sdkhost::internal::setResetKeyHandler(onReset);
        const int before = g_resets;
        if (frame != 6) {  // the buttons are not looked for in frame 6, and twice in the others
            sdkhost::internal::playScriptResets();
            sdkhost::internal::playScriptResets();
        }
        if (g_resets != before) pressed += std::to_string(frame) + "x" + std::to_string(g_resets - before) + " ";
        VIWaitForRetrace();
    }
    sdkhost::internal::setResetKeyHandler(nullptr);
    EXPECT_EQ("2x1 5x1 7x1 11x1 ", pressed);
}

TEST_F(MouseKeyboardTest, TheResetKeyRunsTheInstalledHandlerOnly) {
    g_resets = 0;
    send(key(true, SDLK_r, SDL_SCANCODE_R, false, KMOD_LCTRL));
    send(key(false, SDLK_r, SDL_SCANCODE_R, false, KMOD_LCTRL));
    EXPECT_EQ(latch(), 0u) << "not a remote button";
    sdkhost::internal::setResetKeyHandler(onReset);
    send(key(true, SDLK_r, SDL_SCANCODE_R));
    send(key(false, SDLK_r, SDL_SCANCODE_R));
    EXPECT_EQ(g_resets, 0) << "R alone is only a letter";
    send(key(true, SDLK_r, SDL_SCANCODE_R, false, KMOD_LCTRL));
    send(key(true, SDLK_r, SDL_SCANCODE_R, true, KMOD_LCTRL));
    send(key(false, SDLK_r, SDL_SCANCODE_R, false, KMOD_LCTRL));
    sdkhost::internal::setResetKeyHandler(nullptr);
    EXPECT_EQ(g_resets, 1);
}

} // namespace
