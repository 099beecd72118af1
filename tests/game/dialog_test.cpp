// The system dialogs: the home-button-disabled icon, the lost remote's grace, options picked by
// the pointer's row, the disc check's debounce and its dialog, power and reset, the home-button
// menu's choices and data, and the sound around a dialog.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "framework/ldialog.h"
#include "framework/levent.h"
#include "framework/lsoundmanager.h"
#include "framework/ltext.h"
#include "qldialog.h"
#include "qlsound.h"
#include "render_scenes.h"
#include "report_capture.h"
#include "system_rig.h"
#include "sdk/dvd.h"
#include "sdk/host.h"
#include "sdk/input_script.h"
#include "sdk/os.h"
#include "sdk/vi.h"
#include "tarko/audio/laudio.h"
#include "tarko/input/linputwii.h"
#include "tarko/platform/lmemory.h"
#include "tarko/render/lrdrawhelp.h"
#include "tarko/platform/lwiisupport.h"
#include "gx_internal.h"
#include "temp_disc.h"

using namespace Tarko_lib;

namespace {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_rig.start();
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        SystemRig::noLeakCheckInChildren();
    }
    void TearDown() override { m_rig.stop(); }

    // The pointer on a pixel row (the remote's centred coordinates, the sensor bar below).
    void PointAtRow(int y) {
        lInputSystemWII::s_lastStatus[0].pointerValid = 1;  // as a reading that points would say
        m_input.SetInputState(LI_MOUSE_Y_AXIS, ((float)y + 0.5f) / 480.0f * 1.6f - 0.6f, 0);
    }
    void PressA() { m_input.SetInputState(LI_WII_PAD1_BUTTON_A, 1.0f, 0); }
    bool AHeld() { return m_input.GetInputState(LI_WII_PAD1_BUTTON_A, 0) != 0.0f; }

    SystemRig m_rig;
    lInputSystemWII& m_input = m_rig.input;
    TempDisc m_disc;
};

// HOME while the button is off brings the icon up for 1.5 s of real time: its frame rises from
// 0 to 7 over the first quarter second, holds 7, and falls back over the last quarter.
TEST_F(DialogTest, TheHomeIconRisesHoldsAndFalls) {
    QLDialog::SetHomeButtonEnabled(false);
    lEvent::HomeButtonSignal();
    ASSERT_TRUE(QLDialog::IsHomeButtonDisabledShown());
    std::vector<int> frames;
    QLDialog::Tick(0.0f);
    for (int retrace = 0; retrace < 100 && QLDialog::IsHomeButtonDisabledShown(); ++retrace) {
        frames.push_back(QLDialog::GetHomeIconFrame());
        VIWaitForRetrace();
        QLDialog::Tick(0.0f);  // the icon's time is the real one, not the game's
    }
    ASSERT_GE(frames.size(), 85u);
    ASSERT_LE(frames.size(), 92u) << "1.5 s at 59.94 Hz";
    EXPECT_EQ(0, frames.front());
    EXPECT_EQ(0, frames.back());
    for (size_t i = 1; i < 15; ++i) EXPECT_GE(frames[i], frames[i - 1]) << "rising at " << i;
    for (size_t i = 16; i < frames.size() - 16; ++i) EXPECT_EQ(7, frames[i]) << "holding at " << i;
    for (size_t i = frames.size() - 15; i < frames.size(); ++i) EXPECT_LE(frames[i], frames[i - 1]) << "falling at " << i;

    // A second press while it shows does not start it again; with the button on, HOME goes to
    // the menu instead (not loaded here: it only says so).
    lEvent::HomeButtonSignal();
    QLDialog::ClearHomeButton();
    EXPECT_FALSE(QLDialog::IsHomeButtonDisabledShown());
    QLDialog::SetHomeButtonEnabled(true);
    ReportCapture log;
    lEvent::HomeButtonSignal();
    EXPECT_FALSE(QLDialog::IsHomeButtonDisabledShown());
}

// The first remote lost and back within a second shows nothing; lost for longer, its dialog
// opens. Other remotes do not count.
TEST_F(DialogTest, ALostRemoteGetsASecondOfGrace) {
    lDialog lost("", "", lDialog::kPrioritySystem);
    lEvent::ControllerCommunicationLostSignal(&lost, 0);
    QLDialog::Tick(0.5f);
    lEvent::ControllerCommunicationEstablishedSignal(&lost, 0);
    QLDialog::Tick(1.0f);
    EXPECT_FALSE(QLDialog::IsOpen());
    EXPECT_FALSE(lDialogManager::IsOpen(&lost));

    lEvent::ControllerCommunicationLostSignal(&lost, 1);
    QLDialog::Tick(2.0f);
    EXPECT_FALSE(lDialogManager::IsOpen(&lost));

    lEvent::ControllerCommunicationLostSignal(&lost, 0);
    QLDialog::Tick(0.6f);
    EXPECT_FALSE(lDialogManager::IsOpen(&lost));
    QLDialog::Tick(0.6f);
    EXPECT_TRUE(lDialogManager::IsOpen(&lost));
    EXPECT_TRUE(QLDialog::IsOpen());
    lEvent::ControllerCommunicationEstablishedSignal(&lost, 0);
    EXPECT_FALSE(lDialogManager::IsOpen(&lost)) << "the remote back closes it";
    QLDialog::Tick(0.02f);
    EXPECT_FALSE(QLDialog::IsOpen());
}

// The pointer's row picks the option whose band it lies strictly inside; A closes the dialog
// with it and is used up. A is heard only over an option, and never by a dialog without one.
TEST_F(DialogTest, ThePointersRowPicksAnOptionAndAClosesTheDialog) {
    struct Case {
        int row;
        int current;  // the option made current, -1 none
    };
    const Case cases[] = {{330, 0}, {365, 1}, {360, -1}, {320, -1}, {399, 1}, {400, -1}, {200, -1}};
    for (const Case& c : cases) {
        lDialog dialog("Save", "Save now?", lDialog::kPriorityStorage);
        dialog.m_optionList.Push("Yes");
        dialog.m_optionList.Push("No");
        dialog.m_currentOption = -1;
        lDialogManager::Open(&dialog);
        ASSERT_TRUE(QLDialog::IsOpen());
        PointAtRow(c.row);
        QLDialog::Tick(0.02f);
        EXPECT_EQ(c.current, dialog.m_currentOption) << "row " << c.row;
        PressA();
        QLDialog::Tick(0.02f);
        EXPECT_EQ(c.current >= 0, !lDialogManager::IsOpen(&dialog)) << "row " << c.row;
        EXPECT_EQ(c.current >= 0, !QLDialog::IsOpen()) << "row " << c.row;
        EXPECT_EQ(c.current < 0, AHeld()) << "row " << c.row << ": A used up only when it closed the dialog";
        m_input.SetInputState(LI_WII_PAD1_BUTTON_A, 0.0f, 0);
        lDialogManager::Close(&dialog);
        QLDialog::Tick(0.02f);
    }

    lDialog notice("Wait", "The disc is being read.", lDialog::kPriorityStorage);
    lDialogManager::Open(&notice);
    PointAtRow(330);
    PressA();
    QLDialog::Tick(0.02f);
    EXPECT_TRUE(lDialogManager::IsOpen(&notice));
    EXPECT_TRUE(QLDialog::IsOpen());
    lDialogManager::Close(&notice);
}

// A drive error seen by the frame's event check opens the disc dialog, which has no option;
// when the drive is back the dialog goes, and the game is not left frozen behind it.
TEST_F(DialogTest, ADiscErrorThenOkLeavesNoDialogOpen) {
    ASSERT_TRUE(sdkhost::setDiscFaults("no-disc 3\n"));
    lEvent::Check();
    EXPECT_TRUE(lDialogManager::IsOpen());
    QLDialog::Tick(0.02f);
    EXPECT_TRUE(QLDialog::IsOpen());
    lEvent::Check();
    lEvent::Check();
    lEvent::Check();  // ready again
    EXPECT_FALSE(lDialogManager::IsOpen());
    QLDialog::Tick(0.02f);
    EXPECT_FALSE(QLDialog::IsOpen());
}

// The disc check applies a drive status once it has been seen in five checks in a row (each
// check polls the drive twice: its own read and the event check's).
TEST_F(DialogTest, TheDiscCheckAppliesAStatusAfterFiveChecks) {
    ASSERT_TRUE(sdkhost::setDiscFaults("no-disc 1000\n"));
    for (int check = 1; check <= 4; ++check) {
        DoCheck(true);
        EXPECT_EQ(nullptr, QLDialog::GetDiscCheckDialog()) << "check " << check;
    }
    DoCheck(true);
    lDialog* dialog = QLDialog::GetDiscCheckDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(103, dialog->m_bodyScriptId);
    EXPECT_EQ(DVD_STATE_NO_DISK, QLDialog::GetAppliedDriveStatus());
    EXPECT_FALSE(lDialogManager::IsOpen(dialog)) << "the check draws it itself";

    // A flicker back to ready for fewer than five checks changes nothing; the file layer's hook
    // runs a check on every second call only.
    ASSERT_TRUE(sdkhost::setDiscFaults("ready 4\nno-disc 1000\n"));
    DoCheck(true);
    DoCheck(true);
    for (int call = 0; call < 6; ++call) errorCallback(true);
    EXPECT_EQ(DVD_STATE_NO_DISK, QLDialog::GetAppliedDriveStatus());
    EXPECT_EQ(dialog, QLDialog::GetDiscCheckDialog());

    ASSERT_TRUE(sdkhost::setDiscFaults(nullptr));
    for (int call = 0; call < 9; ++call) errorCallback(false);
    EXPECT_NE(DVD_STATE_END, QLDialog::GetAppliedDriveStatus()) << "four checks of ready";
    errorCallback(false);
    errorCallback(false);
    EXPECT_EQ(DVD_STATE_END, QLDialog::GetAppliedDriveStatus());
    EXPECT_EQ(nullptr, QLDialog::GetDiscCheckDialog());
}

// After a disc error that recovered (the frame's event check sees the drive ready), the check
// starts from ready again: a later read that is only slow shows no dialog.
TEST_F(DialogTest, AfterADiscErrorRecoversASlowReadShowsNoDialog) {
    ASSERT_TRUE(sdkhost::setDiscFaults("no-disc 1000\n"));
    for (int check = 0; check < 5; ++check) DoCheck(true);
    ASSERT_NE(nullptr, QLDialog::GetDiscCheckDialog());
    ASSERT_TRUE(sdkhost::setDiscFaults(nullptr));
    lEvent::Check();
    EXPECT_EQ(DVD_STATE_END, QLDialog::GetAppliedDriveStatus());
    EXPECT_EQ(nullptr, QLDialog::GetDiscCheckDialog());

    ASSERT_TRUE(sdkhost::setDiscFaults("busy 1000\n"));
    for (int check = 1; check <= 6; ++check) {
        DoCheck(false);
        EXPECT_EQ(nullptr, QLDialog::GetDiscCheckDialog()) << "check " << check;
    }
    EXPECT_EQ(DVD_STATE_BUSY, QLDialog::GetAppliedDriveStatus());
}

// A disc error that lasts takes one dialog for it, not one a check: the allocator's count of
// live blocks stays flat.
TEST_F(DialogTest, ALongDiscErrorLeavesTheLiveBlockCountFlat) {
    ASSERT_TRUE(sdkhost::setDiscFaults("wrong-disc 100000\n"));
    for (int check = 0; check < 20; ++check) DoCheck(true);
    ASSERT_NE(nullptr, QLDialog::GetDiscCheckDialog());
    const int live = memStats.numAllocs;
    for (int check = 0; check < 500; ++check) DoCheck(true);
    EXPECT_EQ(live, memStats.numAllocs);
    EXPECT_EQ(104, QLDialog::GetDiscCheckDialog()->m_bodyScriptId);
}

// During loading a slow disc shows the loading notice; a check with nothing to show draws
// nothing.
TEST_F(DialogTest, TheDiscCheckDrawsOnlyWhenThereIsSomethingToShow) {
    const long before = sdkhost::presentedFrames();
    DoCheck(false);
    EXPECT_EQ(before, sdkhost::presentedFrames());
    g_bLoadingMode = true;
    DoCheck(false);
    EXPECT_EQ(before + 1, sdkhost::presentedFrames());
    // The frame shown has the notice's title, white, at a tenth of its height, and nothing else.
    const void* shown = MyDemoCurrentBuffer == MyDemoFrameBuffer1 ? MyDemoFrameBuffer2 : MyDemoFrameBuffer1;
    int w = 0, h = 0;
    const u8* px = sdkhost::internal::displayBuffer(shown, &w, &h);
    ASSERT_NE(nullptr, px);
    int lit = 0, elsewhere = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[((size_t)y * w + x) * 4] > 128) ++(y >= h / 10 - 4 && y < h / 10 + 20 ? lit : elsewhere);
    EXPECT_GT(lit, 40);
    EXPECT_EQ(0, elsewhere);
}

// POWER switches the console off at the next tick; a reset restarts the game when the disc is
// there and goes to the console's menu when it is not.
TEST_F(DialogTest, PowerOffAndResetByTheDiscCheck) {
    EXPECT_EXIT(
        {
            lEvent::PowerButtonCallback();
            QLDialog::Tick(0.02f);
        },
        testing::ExitedWithCode(0), "QLDialog::PowerOff");

    sdkhost::setRestartHandler([](int, char**, u32 code) { fprintf(stderr, "restarted with %u\n", code); });
    EXPECT_EXIT(
        {
            g_bResetFlag = true;
            QLDialog::Tick(0.02f);
        },
        testing::ExitedWithCode(0), "QLDialog::Reset(.|\n)*Disc recognised - OSRestart\\(1\\)(.|\n)*restarted with 1");
    EXPECT_EXIT(
        {
            sdkhost::setDiscFaults("no-disc 10\n");
            g_bResetFlag = true;
            QLDialog::Tick(0.02f);
        },
        testing::ExitedWithCode(0), "Disc not recognised - OSReturnToMenu\\(\\)");
    sdkhost::setRestartHandler(nullptr);
}

// The layout archive by console language; any other language takes the first.
TEST(HomeButtonData, TheLayoutArchiveByLanguage) {
    const char* expected[] = {"/homeBtn.arc",     "/homeBtn_ENG.arc", "/homeBtn_GER.arc", "/homeBtn_FRA.arc",
                              "/homeBtn_SPA.arc", "/homeBtn_ITA.arc", "/homeBtn_NED.arc", "/homeBtn_CHN.arc",
                              "/homeBtn_CHN.arc", "/homeBtn_KOR.arc", "/homeBtn.arc",     "/homeBtn.arc"};
    for (int language = 0; language < 12; ++language)
        EXPECT_STREQ(expected[language], HomeButtonLayoutArchive(language == 11 ? -1 : language)) << language;
}

// The menu over the game, with its data read once: each of its buttons does what it says, and
// closing it gives the game back its picture.
TEST_F(DialogTest, TheHomeButtonMenusThreeChoices) {
    {
        ReportCapture log;
        HomeButtonMenu();
        EXPECT_NE(std::string::npos, log.text().find("Error home button not loaded")) << "before the preload";
    }
    ASSERT_TRUE(m_disc.write("HomeButton/config.txt", "fade_frames = 6\n", 16));
    {
        ReportCapture log;
        HomeButtonPreload();
        EXPECT_NE(std::string::npos, log.text().find("Read config info 16")) << log.text();
        HomeButtonPreload();
        EXPECT_NE(std::string::npos, log.text().find("Error attempted to load home button twice!"));
    }
    char error[128];
    auto play = [&](const char* script) { ASSERT_TRUE(sdkhost::setInputScript(script, error, sizeof error)) << error; };

    // A frame of the game before and after the menu: the menu leaves the graphics as it found them.
    auto gameFrame = [] {
        lRender::BufferClear(0xFF203040);
        lrDrawHelp::DrawRect(0, 0.25f, 0.25f, 0.5f, 0.5f, 0x80FF8000);
        lrDrawHelp::DrawRect(LR_DRAW_PIXELS, 10.0f, 400.0f, 100.0f, 50.0f, 0xFF00C0FF);
        lRender::BufferSwap();
        const void* shown = MyDemoCurrentBuffer == MyDemoFrameBuffer1 ? MyDemoFrameBuffer2 : MyDemoFrameBuffer1;
        int w = 0, h = 0;
        const u8* px = sdkhost::internal::displayBuffer(shown, &w, &h);
        return px ? std::vector<u8>(px, px + (size_t)w * h * 4) : std::vector<u8>();
    };
    const std::vector<u8> before = gameFrame();
    ASSERT_FALSE(before.empty());
    play("wait 10\nclick 120 240\n");
    {
        ReportCapture log;
        lEvent::HomeButtonSignal();
        EXPECT_NE(std::string::npos, log.text().find("HOME BTN\n")) << log.text();
        EXPECT_NE(std::string::npos, log.text().find("BREAK\n"));
    }
    EXPECT_TRUE(before == gameFrame());
    sdkhost::setRestartHandler([](int, char**, u32 code) { fprintf(stderr, "restarted with %u\n", code); });
    EXPECT_EXIT(
        {
            play("wait 10\nclick 320 240\n");
            lEvent::HomeButtonSignal();
        },
        testing::ExitedWithCode(0), "Return to wii menu");
    EXPECT_EXIT(
        {
            play("wait 10\nclick 520 240\n");
            lEvent::HomeButtonSignal();
        },
        testing::ExitedWithCode(0), "RESET\n(.|\n)*restarted with 1");
    sdkhost::setRestartHandler(nullptr);
}

// The game's sound fades out as a dialog opens and back in as it closes.
TEST_F(DialogTest, TheSoundFadesOutAndBackInAroundADialog) {
    QLSound::Init();
    QLSound::SetSoundEffectVolume(3);
    const float level = lSoundManager::MasterVolume();
    ASSERT_GT(level, 0.0f);
    lDialog dialog("Title", "Body", lDialog::kPriorityStorage);
    lDialogManager::Open(&dialog);
    EXPECT_EQ(0.0f, lSoundManager::MasterVolume());
    lDialogManager::Close(&dialog);
    EXPECT_FLOAT_EQ(level, lSoundManager::MasterVolume());
    QLSound::DeInit();
}

} // namespace
