// The program's start-up, main loop and exit; the dialog wait loop; the client.
#include "qlmain.h"

#include "framework/ldialog.h"
#include "framework/levent.h"
#include "framework/lfont.h"
#include "framework/lsplashscreen.h"
#include "framework/lspritemanager.h"
#include "framework/lstoragemanager.h"
#include "framework/ltext.h"
#include "qldialog.h"
#include "qlgame.h"
#include "qlgameworld.h"
#include "qllanguage.h"
#include "qllayoutdump.h"
#include "qlresourcemanager.h"
#include "qlsound.h"
#include "qltitle.h"
#include "remotepoll.h"
#include "sdk/host.h"
#include "sdk/kpad.h"
#include "sdk/os.h"
#include "sdk/vi.h"
#include "tarko/audio/laudio.h"
#include "tarko/input/linputwii.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"
#include "tarko/render/lrender.h"

namespace Tarko_lib {

// Shown in this order, as MainClient queues them. Only the first entry is an image, and only it
// cannot be skipped. The fade values are passed on for images alone, so the zeros of the movies
// are never used.
const SplashEntry kSplashSequence[kNumSplashEntries] = {
    {false, "nintendo", 1.0f, 0.5f, 0.5f, false},
    {true, "kib", 5.0f, 0.0f, 0.0f, true},
    {true, "vexa", 5.5f, 0.0f, 0.0f, true},
    {true, "malvo2", 4.0f, 0.0f, 0.0f, true},
    {true, "vostrema", 4.2f, 0.0f, 0.0f, true},
    {true, "quor", 5.5f, 0.0f, 0.0f, true},
};

namespace {

constexpr const char* kBuildName = "Quorlin Collection (host build)";
constexpr u32 kBlack = 0xFF000000u;
constexpr int kTextLanguageUSEnglish = 2;
constexpr int kNumRemotes = 4;

// The numbers follow the order of the calls in MainStartUp, so the last one in the log tells which
// step a failed start-up had reached.
void Step(int number, const char* what) { lLogFmt("Start-up %d: %s\n", number, what); }

// The program that started up, for a way out that does not come back to the main loop (POWER,
// the console's menu, reset): it ends in the same order as the loop's end.
QLMainState* s_running = nullptr;

void LeaveRunning() {
    // Null before start-up begins and again once MainExit has started, so a late call does
    // nothing.
    if (s_running) MainExit(*s_running);
}

void PointerCamerasOff() {
    for (s32 chan = 0; chan < kNumRemotes; ++chan) KPADDisableDPD(chan);
}

void BlackFrame() {
    lRender::BufferClear(kBlack);
    lRender::BufferSwap();
}

// The state may bring its own clock; without one the platform's is used. Frame times are
// differences from previousTime, so both readings must come from the same clock.
float Now(const QLMainState& state) { return state.seconds ? state.seconds() : lPlatform_GetSeconds(); }

bool RenderReady(const QLMainState& state) { return state.renderReady ? state.renderReady() : lRender::IsReady(); }

// The cast is unchecked: it holds because MainStartUp adds the client to a QLGame. The client must
// have joined the game before this is called.
QLGameWorld* World(const lGameClient* client) {
    return static_cast<QLGame*>(client->GetGame())->GetGameWorld();
}

// Once every interval seconds of frame time the disc gets a probe read, which brings a drive
// error to light.
void ProbeDisc(float& timer, float dt) {
    // The timer goes back to zero instead of losing one interval, so any overshoot is dropped and
    // one long frame brings a single probe, not several.
    timer += dt;
    if (timer >= kDiscProbeInterval) {
        lEvent::WiiDiscCheck(kDiscProbeFile);
        timer = 0.0f;
    }
}

} // namespace

// ---- The client --------------------------------------------------------------------------------

MainClient::MainClient() {
    // The resource manager must be up by now, which is why start-up creates the client well after
    // step 13.
    lSharedPtr<lSpriteBank> bank = QLResourceManager::GetSpriteBank("splash");
    for (const SplashEntry& e : kSplashSequence) {
        if (e.movie)
            lSplashScreen::AddMovie(e.name, e.time, e.skippable);
        else
            lSplashScreen::AddImage(bank, e.name, e.time, e.fadeIn, e.fadeOut, e.skippable);
    }
    lSplashScreen::Start();
    // Starts as if the button were down, so that one still held from before the splash must be let
    // go before it can skip a screen.
    debounce = true;
    m_bErrorState = false;
    QLDialog::SetHomeButtonEnabled(false);
}

void MainClient::ClientInit() { lLogSys("MainClient", "ClientInit\n"); }

void MainClient::ClientDeinit() { lLogSys("MainClient", "ClientDeinit\n"); }

// Goes through three stages, each of which returns before the next: the splash sequence, the
// title, then play. The game world is started in the tick in which the title closes.
void MainClient::Tick(float dt) {
    if (!lSplashScreen::IsFinished()) {
        lSplashScreen::Tick(dt);
        // A press of A is used up even where the screen may not be skipped.
        if (lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0) != 0.0f) {
            lInput->SetInputState(LI_WII_PAD1_BUTTON_A, 0.0f, 0);
            if (lSplashScreen::IsAllowKeySkip()) lSplashScreen::AdvanceState(true);
        }
        // The pointer's button skips once per press.
        const bool held = lInput->GetInputState(LI_MOUSE_BUTTON1, 0) != 0.0f;
        // Held for three ticks, the button advances on the first only; the tick that finds it up
        // clears debounce and the next press counts again. The press is marked even where skipping
        // is not allowed, so holding it cannot skip a later screen.
        if (held && !debounce) {
            debounce = true;
            if (lSplashScreen::IsAllowKeySkip()) lSplashScreen::AdvanceState(true);
        } else if (!held && debounce) {
            debounce = false;
        }
        return;
    }
    if (QLTitle::IsOpen()) {
        QLDialog::SetHomeButtonEnabled(true);
        QLTitle::Tick(dt);
        // The title can close inside its own Tick, so it is asked again. This is the one tick that
        // sees it go from open to closed, and so BeginPlay is called once per closing.
        if (!QLTitle::IsOpen()) World(this)->BeginPlay();
        return;
    }
    // Reached on every tick of play, not just the first, so the calls from here on must bear being
    // repeated.
    QLDialog::SetHomeButtonEnabled(true);
    lSplashScreen::Clear();
    QLTitle::Deinit();
    // Only the first remote's pointer is turned on again; start-up turned off all four.
    KPADEnableDPD(0);
}

// Chooses by the same tests as Tick, which runs earlier in the pass, so the pass in which the
// title closes already draws the world.
void MainClient::Render() {
    lRender::BufferClear(kBlack);
    if (!lSplashScreen::IsFinished()) {
        lSplashScreen::Render();
        QLDialog::RenderHomeButtonIcon();
    } else if (QLTitle::IsOpen()) {
        QLTitle::Render();
        QLDialog::RenderHomeButtonIcon();
    } else {
        World(this)->RenderClientView(GetClientView(), 0, nullptr);
    }
    QLDialog::RenderHomeButtonIcon();
    lRender::BufferSwap();
}

// ---- Start-up, the loop, the exit ------------------------------------------------------------

float CapFrameTime(float measured, bool splashFinished) {
    // A time of exactly kMaxFrameTime passes unchanged. A longer one, as after a stall, is
    // replaced by the limit of the current stage, so that the game does not leap ahead.
    if (measured <= kMaxFrameTime) return measured;
    return splashFinished ? kMaxFrameTime : kMaxSplashFrameTime;
}

void MainStartUp(QLMainState& state) {
    // Registered before anything is set up, so that leaving during any later step still goes
    // through MainExit.
    s_running = &state;
    sdkhost::setLeaveHandler(LeaveRunning);

    Step(1, "pointer cameras off");
    PointerCamerasOff();

    Step(2, "platform");
    lPlatform_Init();
    lLogFmt("Build: %s\n", kBuildName);

    Step(3, "renderer and audio");
    lRender::Init();
    lAudio::Init();
    lAudio::DeviceCreate(0, 0, nullptr);

    Step(4, "screen");
    lrSurfaceDesc screen;
    screen.xRes = 640;
    screen.yRes = 480;
    screen.colourBits = 24;
    screen.depthBits = 16;
    lRender::SurfaceCreate(screen);

    Step(5, "save storage in English");
    StorageManagerWiiForceEnglishOnly(true);

    Step(6, "two black frames");
    BlackFrame();
    BlackFrame();

    Step(7, "input");
    lInputSystemWII* input = new lInputSystemWII;
    // From here the object is reached through lInput, and MainExit deletes it through that
    // pointer.
    lInputSystemBase::Select(input);
    input->Init(nullptr);

    Step(8, "pointer cameras off again");
    PointerCamerasOff();

    Step(9, "North-American mode");
    QLLanguageUI::SetNOA(true);

    Step(10, "text languages");
    lText::Reset();
    lArray<int> languages;
    languages.Push(kTextLanguageUSEnglish);
    lText::SetSupportedLanguages(languages);

    Step(11, "text shadows");
    lFont::SetAutoShadow(true);

    Step(12, "TV format");
    // Only NTSC changes anything here, the scale of sprites; the other formats are just logged.
    // MainLoopPass corrects the pointer for NTSC as well.
    switch (VIGetTvFormat()) {
    case VI_NTSC:
        lLogFmt("NTSC\n");
        lSpriteManager::SetHackScaleNTSC(true);
        break;
    case VI_PAL: lLogFmt("PAL\n"); break;
    case VI_EURGB60: lLogFmt("EU60\n"); break;
    case VI_MPAL: lLogFmt("MPAL\n"); break;
    default: break;
    }

    Step(13, "resource manager");
    QLResourceManager::Init();

    Step(14, "controller check off");
    // Stays off until the strap screen is done, so the check is not on while events and dialogs
    // are being set up.
    g_bEnableControllerCheck = false;

    Step(15, "system events and dialogs");
    lEvent::Init();
    lDialogManager::Init(nullptr, nullptr, nullptr);
    QLDialog::Init();

    Step(16, "strap screen");
    QLDialog::SetHomeButtonEnabled(false);
    DoStrapScreen();
    QLDialog::SetHomeButtonEnabled(true);

    Step(17, "controller check on");
    g_bEnableControllerCheck = true;

    Step(18, "dialog wait");
    // Holds start-up here while a dialog is open; with none open it returns in its first pass.
    DoEventLoop();

    Step(19, "sound");
    QLSound::Init();
    QLSound::SetSoundEffectVolume(3);
    QLSound::SetMusicVolume(2);

    Step(20, "loading");
    lLogFmt("begin load\n");
    // Stays set through the making of the game, the client and the world, until step 25.
    g_bLoadingMode = true;
    QLSound::DoLoad();
    HomeButtonPreload();

    Step(21, "game");
    state.game = new QLGame;

    Step(22, "client and splash sequence");
    state.client = new MainClient;

    Step(23, "client joins the game");
    // The client's World() goes through the game it has joined, so this must come before its first
    // Tick or Render.
    state.game->AddClient(state.client);

    Step(24, "world");
    state.game->GetGameWorld()->Init();

    Step(25, "loading over");
    g_bLoadingMode = false;

    Step(26, "frame clock");
    // Read after the loading, so that the seconds spent on it do not count as the first frame's
    // time.
    state.previousTime = Now(state);
    state.discTimer = 0.0f;

    Step(27, "title");
    // Set up while the splash is still to be shown; MainClient ticks and draws the title only once
    // the splash has finished.
    QLTitle::Init();

    Step(28, "main loop");
}

void MainLoopPass(QLMainState& state) {
    if (g_bResetFlag) {
        lLogFmt("ALTERNATIVE RESET\n");
        QLDialog::Reset();
    }
    // A pass the renderer cannot draw does nothing, not even read the clock.
    if (!RenderReady(state)) return;

    // Passes skipped above leave previousTime alone, so their time falls into the next frame
    // drawn, where CapFrameTime limits it.
    const float now = Now(state);
    const float dt = CapFrameTime(now - state.previousTime, lSplashScreen::IsFinished());
    state.previousTime = now;

    lInput->Update();
    // The axis is scaled in place, so this must follow Update and run once per pass; a second time
    // would scale it twice.
    if (VIGetTvFormat() == VI_NTSC)
        lInput->SetInputState(LI_MOUSE_Y_AXIS, lInput->GetInputState(LI_MOUSE_Y_AXIS, 0) * kNtscPointerScale, 0);
    // Sound, the disc probe, the remotes and the events go on while a dialog is open; only the
    // game and its client wait.
    QLSound::Tick(dt);
    lAudio::Update();
    ProbeDisc(state.discTimer, dt);
    RemotePoll();
    lEvent::Check();
    // Comes before the IsOpen test, so a dialog that closes in this tick lets the game run in the
    // same pass.
    QLDialog::Tick(dt);

    if (!QLDialog::IsOpen()) {
        QLDialog::RenderHomeButtonIcon();
        state.game->Tick(dt);
        lUIManager* ui = state.layoutDump ? state.game->GetGameWorld()->GetUIManager() : nullptr;
        // BeginFrame and EndFrame must enclose the client's Render and be given the same manager,
        // for the dump to hold just what that frame drew.
        if (state.layoutDump) QLLayoutDump::BeginFrame(ui);
        state.client->Render();
        // The frame just drawn is shown by the swap at the end of Render.
        if (state.layoutDump)
            fprintf(state.layoutDump, "frame %ld\n%s", sdkhost::presentedFrames(), QLLayoutDump::EndFrame(ui).CStr());
    } else {
        // The game stands still behind an open dialog.
        QLDialog::Tick(dt);
        QLDialog::Render();
    }
}

// Also the way out from anywhere after start-up began (LeaveRunning), so each part goes only
// when it is there.
void MainExit(QLMainState& state) {
    // Cleared before anything is torn down, so that a leave request during the exit cannot start a
    // second one.
    if (s_running == &state) {
        s_running = nullptr;
        sdkhost::setLeaveHandler(nullptr);
    }
    if (state.game) {
        // Play ends while the client is still joined, and the client is taken out of the game
        // before either is deleted, so that the game holds no pointer to a deleted client.
        state.game->GetGameWorld()->EndPlay();
        if (state.client) state.game->RemoveClient(state.client);
    }
    delete state.client;
    // Set to null, as the game is below, so that a second call with the same state finds nothing
    // to free.
    state.client = nullptr;
    delete state.game;
    state.game = nullptr;
    // The local pointer keeps the object within reach once Select(nullptr) has taken it out of
    // use; it is deleted only after that.
    if (lInputSystemBase* input = lInput) {
        input->Deinit();
        lInputSystemBase::Select(nullptr);
        delete input;
    }
    lRender::Deinit();
    // The music streams hold the decoders' state, which the C library's heap keeps for them.
    QLSound::DeInit();
    lAudio::Deinit();
}

// A null layoutDump turns the dump off. The file stays the caller's, which closes it after this
// returns. The answer is 0 however the loop ended.
int QuorlinMain(FILE* layoutDump) {
    QLMainState state;
    state.layoutDump = layoutDump;
    QLLayoutDump::SetEnabled(layoutDump != nullptr);
    MainStartUp(state);
    while (lPlatform_Process()) MainLoopPass(state);
    MainExit(state);
    return 0;
}

// Waits, before there is a game, until no dialog is open. It keeps its own clock, and its frame
// times are not capped. When lPlatform_Process answers false it also returns, without telling the
// caller which of the two happened.
void DoEventLoop() {
    float previous = lPlatform_GetSeconds();
    float discTimer = kDiscProbeInterval;  // the first pass probes at once
    while (lPlatform_Process()) {
        const float now = lPlatform_GetSeconds();
        const float dt = now - previous;
        previous = now;
        lRender::BufferClear(kBlack);
        lInput->Update();
        lAudio::Update();
        RemotePoll();
        lEvent::Check();
        ProbeDisc(discTimer, dt);
        // Asked after the event check and the disc probe, so that a dialog opened by either is
        // waited for rather than missed.
        if (!QLDialog::IsOpen()) {
            lLogFmt("No dialog - quitting event loop\n");
            // Replaces the last dialog's picture, which would otherwise stay on the screen while
            // start-up goes on to load.
            BlackFrame();
            return;
        }
        QLDialog::Tick(dt);
        QLDialog::Render();
    }
}

} // namespace Tarko_lib
