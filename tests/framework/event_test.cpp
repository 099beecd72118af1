// System events: remotes lost and found frame by frame, the controller dialog's texts, HOME
// reported once, the drive status and the disc probe, reset and power, and the whole chain on
// the host's own remote.
#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <string>

#include "framework/levent.h"
#include "framework/ltext.h"
#include "report_capture.h"
#include "sdk/dvd.h"
#include "sdk/input_script.h"
#include "sdk/os.h"
#include "sdk/vi.h"
#include "sdk/wpad.h"
#include "tarko/input/linputwii.h"
#include "tarko/io/lmemoryiostream.h"
#include "tarko/platform/lplatform.h"
#include "temp_disc.h"

using namespace Tarko_lib;

// Every probe read the hub starts goes through here (the test is linked with
// --wrap=DVDReadAsyncPrio), so that the reads can be counted.
int g_readsStarted = 0;
// C linkage keeps both names unmangled, which the linker option needs: calls to DVDReadAsyncPrio
// land in the __wrap_ function, and the __real_ name leads to the function it stands in front of.
extern "C" BOOL __real_DVDReadAsyncPrio(DVDFileInfo*, void*, s32, s32, DVDCallback, s32);
// Counts a read only once the real call has accepted it, and passes the result on unchanged, so
// the hub behaves as it would without the counter.
extern "C" BOOL __wrap_DVDReadAsyncPrio(DVDFileInfo* fi, void* addr, s32 length, s32 offset, DVDCallback cb, s32 prio) {
    BOOL started = __real_DVDReadAsyncPrio(fi, addr, length, offset, cb, prio);
    if (started) ++g_readsStarted;
    return started;
}

namespace {

constexpr lInputStatus OK = LI_STATUS_OK;
constexpr lInputStatus GONE = LI_STATUS_DISCONNECTED;
constexpr lInputStatus ERR = LI_STATUS_ERROR;

// An input system whose channels answer what the test says.
class FakeInput : public lInputSystemBase {
public:
    std::array<lInputStatus, 4> m_status = {OK, GONE, GONE, GONE};

    bool Init(void*) override { return true; }
    void Deinit() override {}
    void Update() override {}
    void GlobalFocus(bool) override {}
    u32 NumDevices() override { return 4; }
    lInputDevice* GetDevice(unsigned int) override { return nullptr; }
    lInputStatus CheckStatus(unsigned int channel) override { return channel < 4 ? m_status[channel] : GONE; }
    lInputDeviceType CheckType(unsigned int) override { return LI_WII_DEVICE_WIIMOTE; }
    const u8* GetKeyScanCodeBuffer(int*) override { return nullptr; }
    const char* GetKeyAsciiBuffer(int*) override { return nullptr; }
    char ScanToAscii(u8, bool) override { return 0; }
    void ClearKeyBuffers() override {}
    void Vibrate(u8, u8) override {}
};

// Every signal of the hub, as one line of text per Check.
class SignalLog : public lHasSlots<> {
public:
    // The signals are static members of lEvent, so the log can connect whether or not the hub is
    // running: the fixture's log is built before SetUp calls Init, the host test's log after it.
    SignalLog() {
        lEvent::PowerButtonSignal.Connect(this, &SignalLog::OnPower);
        lEvent::HomeButtonSignal.Connect(this, &SignalLog::OnHome);
        lEvent::ControllerCommunicationLostSignal.Connect(this, &SignalLog::OnLost);
        lEvent::ControllerCommunicationEstablishedSignal.Connect(this, &SignalLog::OnFound);
        lEvent::DiscErrorSignal.Connect(this, &SignalLog::OnDiscError);
        lEvent::DiscOkSignal.Connect(this, &SignalLog::OnDiscOk);
    }
    void OnPower() { Add("power"); }
    void OnHome() { Add("home"); }
    void OnLost(lDialog* d, int chan) {
        m_controllerDialog = d;
        Add("lost " + std::to_string(chan));
    }
    void OnFound(lDialog* d, int chan) {
        m_controllerDialog = d;
        Add("found " + std::to_string(chan));
    }
    void OnDiscError(lDialog* d) {
        m_discDialog = d;
        Add("disc error " + std::to_string(d->m_bodyScriptId));
    }
    void OnDiscOk(lDialog* d) {
        m_discDialog = d;
        Add("disc ok");
    }
    // Hands over what has gathered since the last call and empties the log, so that each Check can
    // be judged alone.
    std::string Take() {
        std::string all = m_log;
        m_log.clear();
        return all;
    }

    lDialog* m_controllerDialog = nullptr;
    lDialog* m_discDialog = nullptr;

private:
    void Add(const std::string& what) { m_log += (m_log.empty() ? "" : ", ") + what; }
    std::string m_log;
};

// The language of the moment; 0 only comes from a table whose header names none.
void setLanguage(int language) {
    if (language != L_LANGUAGE_NONE) {
        lText::SetLanguage(language);
        return;
    }
    char table[] = "NONE\r\n";
    lMemoryIOStream stream(table, sizeof table - 1, L_IO_ACCESS_READ);
    lText::Load(&stream);
}

class EventTest : public ::testing::Test {
protected:
    // The input system is selected before Init, so the hub starts on the fake remotes. The two
    // flags are globals that tests change, so each test sets them afresh.
    void SetUp() override {
        sdkhost::setDiscFaults(nullptr);
        lInputSystemBase::Select(&input);
        g_bEnableControllerCheck = true;
        g_bResetFlag = false;
        setLanguage(L_LANGUAGE_NONE);
        lDialogManager::Init(nullptr, nullptr, nullptr);
        lEvent::Init();
    }
    // Undoes SetUp, starting with the hub. The input system must be deselected here: the fake is a
    // member of the fixture and dies with it, and the selected pointer would outlive it.
    void TearDown() override {
        lEvent::Deinit();
        lDialogManager::Deinit();
        lInputSystemBase::Select(nullptr);
        lText::Reset();
        sdkhost::setDiscFaults(nullptr);
    }
    // Starts the hub again with the remotes answering as given.
    void Restart(std::array<lInputStatus, 4> status) {
        // The statuses change while the hub is stopped, so it starts with the new ones. A restart
        // also forgets which remotes were reported lost, so the same loss can be reported again.
        lEvent::Deinit();
        input.m_status = status;
        lEvent::Init();
    }

    FakeInput input;
    SignalLog log;
};

TEST_F(EventTest, RemotesLostAndFoundFrameByFrame) {
    struct Frame {
        std::array<lInputStatus, 4> status;
        bool checked;
        const char* signals;
    };
    const Frame frames[] = {
        {{GONE, OK, GONE, GONE}, true, "lost 0"},  // remote 0 counts as answering at start
        {{GONE, OK, GONE, GONE}, true, ""},        // a remote that stays lost raises nothing more
        {{OK, OK, GONE, GONE}, true, "found 0"},
        {{OK, GONE, GONE, GONE}, true, "lost 1"},
        {{OK, ERR, GONE, GONE}, true, "found 1"},  // any answer but "disconnected" counts
        {{GONE, ERR, OK, GONE}, false, ""},        // not polled while the check is off
        {{GONE, ERR, OK, GONE}, true, "lost 0, found 2"},
    };
    // Remotes 0, 2 and 3 are gone from the start, yet the first frame reports remote 0 alone.
    // Remote 1 answers from the start and so raises no "found".
    Restart({GONE, OK, GONE, GONE});
    int n = 0;
    for (const Frame& f : frames) {
        input.m_status = f.status;
        // A change made while the check is off is only put off: remote 0 goes and remote 2 comes
        // in the sixth frame, and the seventh, with the same answers, reports both against what
        // was last polled.
        g_bEnableControllerCheck = f.checked;
        lEvent::Check();
        EXPECT_EQ(log.Take(), f.signals) << "frame " << ++n;
    }
}

TEST_F(EventTest, TheControllerDialogCarriesAnIdOrTheText) {
    // Two dialogs of equal priority, used by the last two cases. One carries a script id and the
    // other literal texts, and that difference decides the form in which the hub fills its own
    // dialog.
    lDialog storage("", "", lDialog::kPriorityStorage);
    storage.m_bodyScriptId = 85;
    lDialog plain("Own", "texts", lDialog::kPriorityStorage);
    struct Case {
        int language;
        lDialog* open;  // an open dialog, or null
        int bodyId;
        const char* body;  // in literal mode
    };
    const Case cases[] = {
        {L_LANGUAGE_NONE, nullptr, 101, nullptr},
        {L_LANGUAGE_UK_ENGLISH, nullptr, -1, "Communications with the Wii Remote have been interrupted."},
        {L_LANGUAGE_DUTCH, nullptr, -1, "De verbinding met de Wii-afstandsbediening is verbroken."},
        {L_LANGUAGE_UK_ENGLISH, &plain, -1, "Communications with the Wii Remote have been interrupted."},
        {L_LANGUAGE_UK_ENGLISH, &storage, 101, nullptr},  // the renderer shows ids in its own language
    };
    for (const Case& c : cases) {
        setLanguage(c.language);
        // Without the restart remote 0 would still count as lost from the case before, and the
        // Check would raise nothing.
        Restart({GONE, GONE, GONE, GONE});
        if (c.open) lDialogManager::Open(c.open);
        lEvent::Check();
        ASSERT_EQ(log.Take(), "lost 0");
        lDialog* d = log.m_controllerDialog;
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->m_priority, lDialog::kPrioritySystem);
        EXPECT_EQ(d->m_titleScriptId, -1);
        EXPECT_EQ(d->m_bodyScriptId, c.bodyId) << c.language;
        if (c.body) {
            EXPECT_STREQ(d->m_title, "");
            EXPECT_STREQ(d->m_body, c.body);
        }
        // One left open would also bear on the text form of the next case.
        if (c.open) lDialogManager::Close(c.open);
    }
}

TEST_F(EventTest, HomeIsReportedOnceAndConsumed) {
    input.SetInputState(LI_WII_PAD1_BUTTON_HOME, 1.0f, 1);
    lEvent::Check();
    EXPECT_EQ(log.Take(), "") << "only the first remote's HOME";
    input.SetInputState(LI_WII_PAD1_BUTTON_HOME, 1.0f, 0);
    lEvent::Check();
    EXPECT_EQ(log.Take(), "home");
    // FakeInput::Update does nothing and is not called here, so it is Check that puts the state
    // back to 0. The test does not release the second remote's HOME, and the later Checks still
    // ignore it.
    EXPECT_EQ(input.GetInputState(LI_WII_PAD1_BUTTON_HOME, 0), 0.0f);
    lEvent::Check();
    EXPECT_EQ(log.Take(), "");
}

TEST_F(EventTest, DriveStatusFrameByFrame) {
    // Each Check uses up one frame of the script, 14 in all. no-disc is reported in frame 1 and
    // stays silent up to frame 5; ready ends it in frame 6. wrong-disc in frame 8 hides the retry
    // of frame 9 until state 8 clears it in frame 10, so the retry of frame 11 is reported, as
    // 105.
    ASSERT_TRUE(sdkhost::setDiscFaults("no-disc 3\nbusy\nno-disc\nready 2\nwrong-disc\nretry\n8\nretry\nready\n"
                                       "cover-open\nfatal\n"));
    const char* expected[] = {
        "disc error 103", "", "", "",  // one report for as long as it lasts, busy in between
        "",               "disc ok", "",
        "disc error 104", "",          // a different error while one is shown: nothing
        "disc ok",                     // state 8 reads as well
        "disc error 105", "disc ok",
        "", "",                        // cover open and fatal errors are not the hub's
    };
    int n = 0;
    for (const char* signals : expected) {
        lEvent::Check();
        EXPECT_EQ(log.Take(), signals) << "frame " << ++n;
    }
    // The last signal was the "disc ok" of frame 12, so the dialog looked at here is the one a
    // recovery hands over.
    ASSERT_NE(log.m_discDialog, nullptr);
    EXPECT_EQ(log.m_discDialog->m_priority, lDialog::kPrioritySystem);
    EXPECT_EQ(log.m_discDialog->m_titleScriptId, -1);
}

TEST_F(EventTest, AnErrorReportedByTheGameIsNotReportedAgain) {
    ASSERT_TRUE(sdkhost::setDiscFaults("no-disc 2\nready\n"));
    lEvent::SetDiscErrorReported(true);
    lEvent::Check();
    lEvent::Check();
    EXPECT_EQ(log.Take(), "");
    lEvent::Check();
    EXPECT_EQ(log.Take(), "disc ok") << "the recovery is still reported";

    struct Case {
        int status, bodyId;
    };
    // Statuses 4, 6 and 11 give the same bodies as the hub's own signals for no-disc, wrong-disc
    // and retry. The other statuses still give a dialog, with -1 as its body, and the caller
    // deletes each one.
    for (Case c : {Case{4, 103}, Case{6, 104}, Case{11, 105}, Case{0, -1}, Case{5, -1}, Case{-1, -1}}) {
        lDialog* d = lEvent::GetWiiDiscErrorDialog(c.status);
        EXPECT_EQ(d->m_bodyScriptId, c.bodyId) << c.status;
        EXPECT_EQ(d->m_titleScriptId, -1);
        EXPECT_EQ(d->m_priority, lDialog::kPriorityOnRequest);
        delete d;
    }
}

TEST_F(EventTest, TheProbeKeepsOneReadGoing) {
    TempDisc disc;
    // Written in capitals and asked for in lower case, so a read can start only if the lookup
    // ignores case.
    ASSERT_TRUE(disc.write("wii/TITLE.LSB", std::string(300, 'p')));
    g_readsStarted = 0;
    lEvent::WiiDiscCheck("wii/title.lsb");
    EXPECT_EQ(g_readsStarted, 1);
    lEvent::WiiDiscCheck("wii/title.lsb");
    EXPECT_EQ(g_readsStarted, 1) << "one read in flight at most";
    lEvent::Check();  // the drive's poll ends the read
    lEvent::WiiDiscCheck("wii/title.lsb");
    EXPECT_EQ(g_readsStarted, 2);

    // The second read is still in flight when the fault sets in. The two Checks use up the failing
    // frames without ending it, so the next call starts nothing. The third Check finds the drive
    // working again and the read ends, so the last call brings the count to 3.
    ASSERT_TRUE(sdkhost::setDiscFaults("no-disc 2\n"));
    lEvent::Check();
    lEvent::Check();
    lEvent::WiiDiscCheck("wii/title.lsb");
    EXPECT_EQ(g_readsStarted, 2) << "the read waits while the drive fails";
    EXPECT_EQ(log.Take(), "disc error 103");
    lEvent::Check();
    EXPECT_EQ(log.Take(), "disc ok");
    lEvent::WiiDiscCheck("wii/title.lsb");
    EXPECT_EQ(g_readsStarted, 3);
}

TEST_F(EventTest, AProbeFileThatDoesNotOpenIsNeverRead) {
    TempDisc disc;
    g_readsStarted = 0;
    for (int i = 0; i < 3; ++i) {
        lEvent::WiiDiscCheck("wii/title.lsb");
        lEvent::Check();
    }
    // An open would succeed from here on, so a count of 0 shows that the first failure is
    // remembered.
    ASSERT_TRUE(disc.write("wii/title.lsb", std::string("late")));
    lEvent::WiiDiscCheck("wii/title.lsb");
    EXPECT_EQ(g_readsStarted, 0) << "the open is not tried again";
}

TEST_F(EventTest, ResetSetsTheFlagAndPowerRaisesItsSignal) {
    // OSSetResetCallback returns the callback it replaces, so looking at it means taking it out;
    // the next line puts it back.
    EXPECT_EQ(OSSetResetCallback(nullptr), &lEvent::ResetButtonCallback) << "installed by Init";
    OSSetResetCallback(&lEvent::ResetButtonCallback);
    lEvent::ResetButtonCallback();
    EXPECT_TRUE(g_bResetFlag);
    EXPECT_EQ(log.Take(), "") << "the reset signal is the game's to raise";

    ReportCapture capture;
    // Must come before the raise: with no handler installed, SIGTERM would end the test program.
    EXPECT_EQ(lPlatform_Process(), 1) << "installs the host's signal handlers";
    raise(SIGTERM);
    EXPECT_EQ(lPlatform_Process(), 1) << "the game answers the power button";
    EXPECT_EQ(log.Take(), "power");
    EXPECT_NE(capture.text().find("PowerButton\n"), std::string::npos);
}

// The chain on the host's own remote: the input script, the remote libraries, the input system.
TEST(EventOnHostTest, HomeOnceAndTheRemoteSwitchedOffAndOn) {
    lInputSystemWII system;
    lInputSystemBase::Select(&system);
    ASSERT_TRUE(system.Init(nullptr));
    char error[256];
    // Frame n comes after n + 1 retraces: "wait 1" puts the HOME press in frame 0, "wait 3" its
    // release in frame 3, and "wait 6" the A press in frame 9.
    ASSERT_TRUE(sdkhost::setInputScript("wait 1\npress HOME\nwait 3\nrelease HOME\nwait 6\npress A\n", error,
                                        sizeof error))
        << error;
    sdkhost::setDiscFaults(nullptr);
    lDialogManager::Init(nullptr, nullptr, nullptr);
    lEvent::Init();
    SignalLog log;

    std::string all;
    for (int frame = 0; frame < 12; ++frame) {
        if (frame == 5) WPADDisconnect(0);
        // This order carries a change through within one frame: the retrace moves the script on,
        // Update takes the remotes' state into the input system, and Check reads it there. HOME
        // stays down for several frames and is still reported once.
        VIWaitForRetrace();
        lInput->Update();
        lEvent::Check();
        std::string signals = log.Take();
        if (!signals.empty()) all += std::to_string(frame) + ": " + signals + "; ";
    }
    EXPECT_EQ(all, "0: home; 5: lost 0; 9: found 0; ") << "the A press wakes the remote";

    lEvent::Deinit();
    lDialogManager::Deinit();
    sdkhost::setInputScript("", error, sizeof error);
    system.Deinit();
    lInputSystemBase::Select(nullptr);
}

} // namespace
