// The program started in-process on a fixture disc and driven pass by pass with a clock of the
// test's own: the frame times (a renderer that is not ready, the caps during and after the
// splash sequence), the NTSC pointer scale, a pass with a dialog open, the splash skips, and
// play beginning when A closes the title.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "fixture_disc.h"
#include "framework/ldialog.h"
#include "framework/levent.h"
#include "framework/lstoragemanager.h"
#include "framework/lsplashscreen.h"
#include "framework/ltext.h"
#include "movie_fixtures.h"
#include "qldialog.h"
#include "qlgame.h"
#include "qlgameworld.h"
#include "qlmain.h"
#include "qlprofile.h"
#include "qltitle.h"
#include "remotepoll.h"
#include "report_capture.h"
#include "system_rig.h"
#include "sdk/host.h"
#include "sdk/input_script.h"
#include "sdk/os.h"
#include "sdk/nand.h"
#include "sdk/vi.h"
#include "tarko/input/linputwii.h"
#include "temp_nand.h"

using namespace Tarko_lib;

namespace {

constexpr const char* kPassTheStrap = "press A\nwait 100\nrelease A\n";

float g_now = 0.0f;
bool g_ready = true;

float Now() { return g_now; }
bool Ready() { return g_ready; }

// The program started on the disc with the test's clock, and stopped: the exit order, then what
// it leaves for the rest of the run, so that the next test in the process starts anew.
// A is held through the strap screen, which then leaves as soon as it may, and let go before
// the splash sequence begins.
void StartUp(QLMainState& state) {
    g_now = 0.0f;
    g_ready = true;
    state.seconds = Now;
    state.renderReady = Ready;
    char error[256];
    ASSERT_TRUE(sdkhost::setInputScript(kPassTheStrap, error, sizeof error)) << error;
    MainStartUp(state);
    sdkhost::setInputScript(nullptr, error, sizeof error);
}
void ShutDown(QLMainState& state) {
    MainExit(state);
    QLDialog::Deinit();
    QLProfileManager::Deinit();
    lEvent::Deinit();
    lDialogManager::Deinit();
    lSplashScreen::Clear();
    QLTitle::Deinit();
    lText::Reset();
    ResetRemotePoll();
}

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        disc.addStartUp();
        ASSERT_TRUE(nand.ok());
        StartUp(state);
    }
    void TearDown() override { ShutDown(state); }

    QLGameWorld* world() const { return state.game->GetGameWorld(); }
    // One pass after the clock moved on by seconds; answers the time the game was ticked with
    // (the world counts every tick), -1 when it was not ticked.
    float Pass(float seconds) {
        g_now += seconds;
        const float before = world()->m_tick;
        MainLoopPass(state);
        return world()->m_tick == before ? -1.0f : world()->m_tick - before;
    }
    static void FinishSplash() {
        while (!lSplashScreen::IsFinished()) lSplashScreen::AdvanceState(true);
    }

    FixtureDisc disc;
    TempNand nand;
    QLMainState state;
};

} // namespace

TEST_F(MainLoopTest, FrameTimes) {
    struct Case {
        const char* name;
        float elapsed;
        bool ready;
        bool splashOver;
        float dt;  // -1: no tick
    };
    const Case cases[] = {
        {"a short frame", 0.05f, true, false, 0.05f},
        {"at the cap", 0.06f, true, false, 0.06f},
        {"a long frame during the splash", 0.5f, true, false, 0.0666667f},
        {"the renderer not ready: nothing", 0.02f, false, false, -1.0f},
        {"the time it let go by counts next", 0.03f, true, false, 0.05f},
        {"a long frame after the splash", 0.5f, true, true, 0.06f},
        {"a short one after", 0.0166f, true, true, 0.0166f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.splashOver) FinishSplash();
        g_ready = c.ready;
        const float dt = Pass(c.elapsed);
        if (c.dt < 0)
            EXPECT_EQ(-1.0f, dt);
        else
            EXPECT_NEAR(c.dt, dt, 1e-5);
    }
}

TEST_F(MainLoopTest, ThePointerIsScaledOnNtscOnly) {
    // Every update puts the pointer at the same height, as a remote held still would.
    class StillRemote : public lInputSystemWII {
    public:
        void Update() override { SetInputState(LI_MOUSE_Y_AXIS, 0.25f, 0); }
    };
    StillRemote remote;
    lInputSystemBase* previous = lInput;
    lInputSystemBase::Select(&remote);
    const u32 format = sdkhost::config().tvFormat;
    struct Case {
        u32 format;
        float y;
    };
    for (const Case& c : {Case{VI_NTSC, 0.25f * 0.903226f}, Case{VI_PAL, 0.25f}, Case{VI_MPAL, 0.25f},
                          Case{VI_EURGB60, 0.25f}}) {
        SCOPED_TRACE(c.format);
        sdkhost::config().tvFormat = c.format;
        for (int pass = 0; pass < 2; ++pass) {
            Pass(0.02f);
            EXPECT_FLOAT_EQ(c.y, lInput->GetInputState(LI_MOUSE_Y_AXIS, 0)) << "pass " << pass;
        }
    }
    sdkhost::config().tvFormat = format;
    lInputSystemBase::Select(previous);
}

TEST_F(MainLoopTest, ADialogFreezesTheGameAndIsTickedTwice) {
    // The first remote is lost with no dialog open: its dialog waits out a second of grace,
    // counted by the dialogs' ticks. Behind a storage dialog each pass ticks them twice, so the
    // grace is over after eight passes of 1/16 s rather than sixteen.
    lDialog lost("", "", lDialog::kPrioritySystem);
    lEvent::ControllerCommunicationLostSignal(&lost, 0);
    lDialog dialog("Title", "Body", lDialog::kPriorityStorage);
    dialog.m_optionList.Push("Yes");
    lDialogManager::Open(&dialog);
    ASSERT_TRUE(QLDialog::IsOpen());
    for (int pass = 1; pass < 8; ++pass) {
        EXPECT_EQ(-1.0f, Pass(0.0625f)) << "the game is not ticked";
        ASSERT_FALSE(lDialogManager::IsOpen(&lost)) << "pass " << pass;
    }
    EXPECT_EQ(-1.0f, Pass(0.0625f));
    EXPECT_TRUE(lDialogManager::IsOpen(&lost));
    lDialogManager::Close(&lost);
    lDialogManager::Close(&dialog);
    Pass(0.0625f);
    EXPECT_FALSE(QLDialog::IsOpen());
    EXPECT_NEAR(0.02f, Pass(0.02f), 1e-5) << "the game goes on once it is closed";
}

TEST_F(MainLoopTest, PlayBeginsWhenTheSplashIsOverAndAClosesTheTitle) {
    ReportCapture log;
    int passes = 0;
    while (!lSplashScreen::IsFinished() && passes < 400) {
        Pass(1.0f / 60);
        ++passes;
    }
    // The logo image's 2 s, then the movies (none on this disc).
    EXPECT_GE(passes, 120);
    EXPECT_LE(passes, 126);
    // The title waits for A.
    for (int i = 0; i < 30; ++i) Pass(1.0f / 60);
    EXPECT_TRUE(QLTitle::IsOpen());
    EXPECT_FALSE(world()->m_bPlaying);

    char error[256];
    ASSERT_TRUE(sdkhost::setInputScript("press A\nwait 2\nrelease A\n", error, sizeof error)) << error;
    for (int i = 0; i < 4 && QLTitle::IsOpen(); ++i) Pass(1.0f / 60);
    EXPECT_FALSE(QLTitle::IsOpen());
    EXPECT_EQ(0, world()->GetCurrentSubGameIndex());
    EXPECT_TRUE(world()->m_bPlaying);
    EXPECT_NE(std::string::npos, log.text().find("Game play started"));
    // Later passes are play: the client's clean-up of the splash and the title is harmless.
    for (int i = 0; i < 3; ++i) Pass(1.0f / 60);
    EXPECT_EQ(0, world()->GetCurrentSubGameIndex());
    EXPECT_FALSE(QLTitle::IsOpen());
    sdkhost::setInputScript("", error, sizeof error);
}

// A reset request and the POWER button leave the game at once, even while a save waits at a
// storage dialog (the storage commits a save whole or not at all, so nothing is lost by not
// waiting for it).
TEST_F(MainLoopTest, ResetAndPowerLeaveAtOnceEvenDuringASave) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The program ends from inside the test, with the test framework's own objects still held:
    // the leak checker of the sanitizer builds would count those in the ending child.
    SystemRig::noLeakCheckInChildren();
    auto saveStoppedAtADialog = [] {
        ASSERT_TRUE(sdkhost::setNandErrors("write access"));
        QLProfileManager::GetProfile(0)->SetMusicVolume(1);
        QLProfileManager::SaveData(false);
        ASSERT_TRUE(lStorageManager::IsSaving());
        ASSERT_TRUE(QLDialog::IsOpen());
    };
    // The disc is there, so the reset restarts the program: the handler stands in for the run
    // that would follow.
    sdkhost::setRestartHandler([](int, char**, u32 code) { fprintf(stderr, "restarted with %u\n", code); });
    EXPECT_EXIT(
        {
            saveStoppedAtADialog();
            g_bResetFlag = true;
            Pass(0.02f);
        },
        testing::ExitedWithCode(0), "QLDialog::Reset(.|\n)*restarted with 1");
    sdkhost::setRestartHandler(nullptr);
    EXPECT_EXIT(
        {
            saveStoppedAtADialog();
            lEvent::PowerButtonCallback();
            Pass(0.02f);
        },
        testing::ExitedWithCode(0), "QLDialog::PowerOff");
}

// A with the unskippable logo image up is used up and skips nothing; on the movies A and the
// pointer's button skip, the button once per press.
TEST(MainLoopSplash, OneSkipPerPress) {
    FixtureDisc disc;
    disc.addStartUp();
    for (const char* movie : {"kib", "vexa", "malvo2", "vostrema", "quor"}) {
        MovieSpec desc;
        desc.frames = 300;
        disc.write(std::string("wii/movies/") + movie + ".thp", testMovieFile(desc));
    }
    TempNand nand;
    QLMainState state;
    StartUp(state);
    auto pass = [&](float seconds) {
        g_now += seconds;
        MainLoopPass(state);
    };

    ASSERT_EQ(0, lSplashScreen::GetCurrentScreen());
    lInput->SetInputState(LI_WII_PAD1_BUTTON_A, 1.0f, 0);
    pass(0.02f);
    EXPECT_EQ(0.0f, lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0)) << "used up";
    EXPECT_EQ(0, lSplashScreen::GetCurrentScreen()) << "not skipped";
    while (lSplashScreen::GetCurrentScreen() == 0) pass(0.05f);
    ASSERT_EQ(1, lSplashScreen::GetCurrentScreen()) << "kib";

    struct Step {
        float button;  // the pointer's first button
        float a;
        int screen;
    };
    const Step steps[] = {
        {1, 0, 2}, {1, 0, 2}, {1, 0, 2},  // held: one skip
        {0, 0, 2}, {1, 0, 3},             // released and pressed again
        {0, 0, 3}, {0, 1, 4},             // A skips a movie
        {0, 0, 4}, {0, 1, 5},
    };
    for (const Step& s : steps) {
        lInput->SetInputState(LI_MOUSE_BUTTON1, s.button, 0);
        lInput->SetInputState(LI_WII_PAD1_BUTTON_A, s.a, 0);
        pass(0.02f);
        EXPECT_EQ(s.screen, lSplashScreen::GetCurrentScreen()) << &s - steps;
    }
    lInput->SetInputState(LI_MOUSE_BUTTON1, 0.0f, 0);
    ShutDown(state);
}
