// The strap screen run as start-up runs it, on a fixture disc whose six strap pictures are flat
// colours of their own, with the frames it shows watched at each retrace: the picture by console
// language and aspect, leaving with A only after a second of showing, the 20 s limit, and a
// dialog that stops its timers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fixture_disc.h"
#include "framework/ldialog.h"
#include "framework/levent.h"
#include "gx_internal.h"
#include "qldialog.h"
#include "qlmain.h"
#include "qlresourcemanager.h"
#include "remotepoll.h"
#include "render_scenes.h"
#include "report_capture.h"
#include "system_rig.h"
#include "sdk/dvd.h"
#include "sdk/host.h"
#include "sdk/input_script.h"
#include "sdk/sc.h"
#include "sdk/vi.h"
#include "tarko/audio/laudio.h"
#include "tarko/input/linputwii.h"
#include "tarko/platform/lwiisupport.h"

using namespace Tarko_lib;

namespace {

struct Picture {
    const char* name;
    u32 argb;
};
const Picture kPictures[] = {
    {"strapA_640x480_English", 0xFF2040C0}, {"strapA_640x480_French", 0xFF20A040},
    {"strapA_640x480_Spanish_US", 0xFFC04020}, {"strapA_16_9_853x480_English", 0xFF8020A0},
    {"strapA_16_9_853x480_French", 0xFF20A0A0}, {"strapA_16_9_853x480_Spanish_US", 0xFFA0A020},
};

// The middle pixel (0xRRGGBB) of every frame shown.
std::vector<u32> s_shown;

void Watch(u32) {
    int w = 0, h = 0;
    const u8* px = sdkhost::internal::displayBuffer(MyDemoCurrentBuffer, &w, &h);
    if (!px) return;
    const u8* p = px + ((size_t)(h / 2) * w + w / 2) * 4;
    s_shown.push_back((u32)p[0] << 16 | (u32)p[1] << 8 | p[2]);
}

class StrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<FixtureDisc::FlatSprite> sprites;
        for (const Picture& p : kPictures) sprites.push_back({p.name, 32, 24, p.argb});
        m_disc.addSpriteBank("strap_us", sprites);
        QLResourceManager::Init();
        m_rig.start();
        s_shown.clear();
        VISetPostRetraceCallback(Watch);
    }
    void TearDown() override {
        VISetPostRetraceCallback(nullptr);
        sdkhost::config().language = SC_LANG_ENGLISH;
        sdkhost::config().aspectRatio = SC_ASPECT_RATIO_4x3;
        m_rig.stop();
        ResetRemotePoll();
        QLResourceManager::Deinit();
    }

    // Runs the strap screen with the remote playing the script; answers the frames it showed.
    int Run(const char* script) {
        char error[128];
        EXPECT_TRUE(sdkhost::setInputScript(script, error, sizeof error)) << error;
        s_shown.clear();
        DoStrapScreen();
        return (int)s_shown.size();
    }
    // Frames that showed the picture at full strength.
    static int Showing(u32 argb) {
        int n = 0;
        for (u32 c : s_shown) n += c == (argb & 0xFFFFFF);
        return n;
    }

    FixtureDisc m_disc;
    SystemRig m_rig;
};

// The picture by console language and aspect: French and US Spanish have their own, every other
// language takes English; a 16:9 console takes the wide ones.
TEST_F(StrapTest, ThePictureByLanguageAndAspect) {
    struct Case {
        u8 language;
        u8 aspect;
        int picture;
    };
    const Case cases[] = {
        {SC_LANG_FRENCH, SC_ASPECT_RATIO_4x3, 1},  {SC_LANG_FRENCH, SC_ASPECT_RATIO_16x9, 4},
        {SC_LANG_ENGLISH, SC_ASPECT_RATIO_4x3, 0}, {SC_LANG_ITALIAN, SC_ASPECT_RATIO_4x3, 0},
        {SC_LANG_SPANISH, SC_ASPECT_RATIO_16x9, 5}, {SC_LANG_JAPANESE, SC_ASPECT_RATIO_16x9, 3},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(kPictures[c.picture].name, StrapSpriteName(c.language, c.aspect).CStr());
        sdkhost::config().language = c.language;
        sdkhost::config().aspectRatio = c.aspect;
        Run("press A\nwait 100\nrelease A\n");
        EXPECT_GE(Showing(kPictures[c.picture].argb), 55) << kPictures[c.picture].name;
        EXPECT_EQ(0x000000u, s_shown.front()) << "it fades in from black";
        EXPECT_EQ(0x000000u, s_shown.back()) << "and out to black";
    }
}

// A held from the start leaves as soon as the picture has shown for a second; a press before
// that second is not heard, one after it is; without a press it leaves after 20 s of showing.
TEST_F(StrapTest, LeavesWithAAfterASecondOrAfterTwentySeconds) {
    // Half a second of black under the fade-in, just over a second shown, half a second out.
    const int held = Run("press A\n");
    EXPECT_GE(held, 118);
    EXPECT_LE(held, 126);

    const int early = Run("wait 40\npress A\nwait 20\nrelease A\nwait 140\npress A\n");
    EXPECT_GE(early, 200 + 29);
    EXPECT_LE(early, 200 + 33);

    const int none = Run("");
    EXPECT_GE(Showing(kPictures[0].argb), 1195);
    EXPECT_GE(none, 30 + 1199 + 29);
    EXPECT_LE(none, 30 + 1199 + 34);
}

// HOME in the first 1.5 s shows no home-button-disabled icon; later it does, and the screen
// waits for the icon to go before it leaves.
TEST_F(StrapTest, TheHomeIconAfterTheFirstMoments) {
    QLDialog::SetHomeButtonEnabled(false);
    {
        ReportCapture log;
        const int frames = Run("press A\nwait 70\npress HOME\nwait 2\nrelease HOME\nwait 28\nrelease A\n");
        // Its first frame (clear) may be asked for once, in the pass that heard HOME.
        for (int frame = 1; frame < QLDialog::kHomeIconFrames; ++frame)
            EXPECT_EQ(std::string::npos, log.text().find("HOME FRAME " + std::to_string(frame))) << "HOME at 1.2 s";
        EXPECT_LE(frames, 126);
    }
    {
        ReportCapture log;
        const int frames = Run("press A\nwait 100\npress HOME\nwait 2\nrelease HOME\n");
        EXPECT_NE(std::string::npos, log.text().find("HOME FRAME 7")) << "HOME at 1.7 s";
        EXPECT_GE(frames, 100 + 89) << "the icon's 1.5 s";
        EXPECT_LE(frames, 100 + 95);
    }
    QLDialog::SetHomeButtonEnabled(true);
}

// A disc error while the picture shows brings its dialog up in place of the picture and stops
// the strap's timers until the disc is back: the picture still gets its 20 s.
TEST_F(StrapTest, ADialogStopsItsTimers) {
    ASSERT_TRUE(sdkhost::setDiscFaults("ready 200\nno-disc 300\n"));
    ReportCapture log;
    const int frames = Run("");
    EXPECT_NE(std::string::npos, log.text().find("QLDialog::OnDiscError"));
    EXPECT_NE(std::string::npos, log.text().find("QLDialog::OnDiscOk"));
    EXPECT_GE(Showing(kPictures[0].argb), 1195);
    EXPECT_GE(frames, 1258 + 290);
    EXPECT_LE(frames, 1264 + 310);
    EXPECT_FALSE(QLDialog::IsOpen());
}

} // namespace
