// The program's start-up, its main loop and its exit, and the client that shows the splash
// sequence, the title and the world in turn.
//
// QuorlinMain runs it all: MainStartUp brings everything up in its fixed order (each step
// logged as "Start-up N: ..."), MainLoopPass runs while the platform keeps going, and MainExit
// takes it down again. The three are separate so that tests can drive single passes.
#pragma once
#include <stdio.h>

#include "game/lgameclient.h"
#include "sdk/types.h"
#include "tarko/containers/lstring.h"

namespace Tarko_lib {

class QLGame;

class MainClient : public lGameClient {
public:
    // Queues the splash sequence (the "nintendo" image of the bank "splash", then the movies)
    // and starts it; the home button stays off until the sequence is over.
    MainClient();

    void ClientInit() override;
    void ClientDeinit() override;
    // The splash sequence with its skips (A and the pointer's button, one skip per press, only
    // on screens that allow it), then the title, then play: the world's BeginPlay when the
    // title closes.
    void Tick(float dt) override;
    // A whole frame: the splash, the title or the world, with the home-button icon.
    void Render() override;
    void RenderLeafs(lGameRenderContext*, lGameLeaf**, int) override {}

    // The pointer's first button has been seen down and not released since.
    bool debounce;
    bool m_bErrorState;
};

// One entry of the splash sequence.
struct SplashEntry {
    bool movie;
    const char* name;
    float time;
    float fadeIn;
    float fadeOut;
    bool skippable;
};
constexpr int kNumSplashEntries = 6;
extern const SplashEntry kSplashSequence[kNumSplashEntries];

struct QLMainState {
    float previousTime = 0.0f;  // the frame clock, seconds
    float discTimer = 0.0f;     // seconds since the last disc probe
    QLGame* game = nullptr;
    MainClient* client = nullptr;
    // Where passes read the clock and ask whether the renderer can draw; tests put their own.
    float (*seconds)() = nullptr;
    bool (*renderReady)() = nullptr;
    // quorlin --dump-layout: each pass that draws the game writes what its top screen showed
    // (QLLayoutDump) here, headed "frame N" with the number the frame is shown as.
    FILE* layoutDump = nullptr;
};

// The frame time a pass uses for a measured one: a frame longer than kMaxFrameTime counts as
// kMaxFrameTime once the splash sequence is over, and as 1/15 s while it runs.
constexpr float kMaxFrameTime = 0.06f;
constexpr float kMaxSplashFrameTime = 0.0666667f;
float CapFrameTime(float measured, bool splashFinished);

// The disc is probed by a read of this file every kDiscProbeInterval seconds of frame time.
constexpr const char* kDiscProbeFile = "wii/title.lsb";
constexpr float kDiscProbeInterval = 2.0f;
// The pointer's vertical axis is scaled by this on an NTSC display.
constexpr float kNtscPointerScale = 0.903226f;

// Start-up: steps 1 to 27, in order.
void MainStartUp(QLMainState& state);
// One pass of the main loop (the caller asks lPlatform_Process first).
void MainLoopPass(QLMainState& state);
// The exit order, after the loop. It is also the program's leave handler from start-up on
// (sdkhost::setLeaveHandler), so that POWER, the console's menu and reset, which leave from
// wherever they are chosen, release what start-up took in the same order.
void MainExit(QLMainState& state);
// Start-up, the loop while the platform runs, the exit; answers 0. With a layout file, every
// pass writes its layout dump there.
int QuorlinMain(FILE* layoutDump = nullptr);

// Frames while a system dialog is open; returns when none is (or the platform stops).
void DoEventLoop();
// The strap (health warning) screen, at start-up.
void DoStrapScreen();
// The strap picture's sprite name in the bank "strap_us" for a console language and aspect
// ratio (SCGetLanguage, SCGetAspectRatio).
lString StrapSpriteName(u8 language, u8 aspectRatio);
// What the strap screen read of the console's settings.
extern u8 s_wiiLanguage;
extern u8 s_wiiAspectRatio;

} // namespace Tarko_lib
