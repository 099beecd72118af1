// The splash sequence driven as the main loop drives it, at fixed steps of 1/64 s (exact in
// binary, so every time runs out on a known tick): images with their fades and times, movies
// that play to their end, skipping, pausing, and movies that are missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/lsplashscreen.h"
#include "framework/lspritemanager.h"
#include "movie_fixtures.h"
#include "render_scenes.h"
#include "report_capture.h"
#include "sprite_fixtures.h"
#include "tarko/audio/laudio.h"
#include "temp_disc.h"

namespace {

using namespace Tarko_lib;

constexpr float kStep = 1.0f / 64;

// One frame of the main loop: tick, render, look at the middle of the screen, swap.
struct Frame {
    int state;
    int screen;
    u32 centre;  // 0xRRGGBB at (320, 240)
};

class Splash : public testing::Test {
protected:
    void SetUp() override {
        renderscene::start(0x000000);
        lAudio::Init();
        lAudio::DeviceCreate(0, 0, nullptr);
        // A white and a grey full-screen picture.
        m_bank = spritefixtures::buildBank({{"white", 0, 0, false, {{spritefixtures::flat(16, 16, 0xFFFFFFFF)}}, {}},
                                            {"grey", 0, 0, false, {{spritefixtures::flat(16, 16, 0xFF808080)}}, {}}});
    }
    void TearDown() override {
        lSplashScreen::Clear();
        m_bank = lSharedPtr<lSpriteBank>();
        lAudio::Deinit();
        lRender::Deinit();
    }

    Frame step() {
        lSplashScreen::Tick(kStep);
        lSplashScreen::Render();
        const u8* p = renderscene::frame() + (240 * GX_MAX_EFB_WIDTH + 320) * 4;
        const Frame f{lSplashScreen::GetState(), lSplashScreen::GetCurrentScreen(),
                      (u32)p[0] << 16 | (u32)p[1] << 8 | p[2]};
        lRender::BufferSwap();
        return f;
    }
    // Frames until the sequence is finished (at most limit).
    std::vector<Frame> run(int limit = 2000) {
        std::vector<Frame> frames;
        while (!lSplashScreen::IsFinished() && (int)frames.size() < limit) frames.push_back(step());
        return frames;
    }
    bool writeMovie(const char* name, const MovieSpec& desc) {
        return m_disc.write(std::string("wii/movies/") + name + ".thp", testMovieFile(desc));
    }

    TempDisc m_disc;
    lSharedPtr<lSpriteBank> m_bank;
};

TEST_F(Splash, NothingQueuedIsFinishedAtOnce) {
    EXPECT_TRUE(lSplashScreen::IsFinished()) << "before Start";
    lSplashScreen::Start();
    EXPECT_TRUE(lSplashScreen::IsFinished());
    EXPECT_FALSE(lSplashScreen::IsAllowKeySkip());
    lSplashScreen::Render();
    lSplashScreen::Tick(kStep);
    EXPECT_TRUE(lSplashScreen::IsFinished());
}

// An image of 1 s between fades of 0.5 s: the cover falls from 255 to 0 over 32 ticks, the
// picture shows for 64 ticks, the cover rises over 32 ticks, and each change of state comes
// one tick after its time ran out.
TEST_F(Splash, AnImageFadesInShowsAndFadesOut) {
    lSplashScreen::AddImage(m_bank, "white", 1.0f, 0.5f, 0.5f, true);
    lSplashScreen::Start();
    EXPECT_FALSE(lSplashScreen::IsFinished());
    EXPECT_EQ(lSplashScreen::GetState(), lSplashScreen::STATE_FADE_IN);
    EXPECT_EQ(lSplashScreen::GetStateTime(), 0.5f);
    const std::vector<Frame> frames = run();
    ASSERT_EQ(frames.size(), 129u);
    for (int k = 1; k <= 128; ++k) {
        const Frame& f = frames[k - 1];
        SCOPED_TRACE(k);
        EXPECT_EQ(f.screen, 0);
        // The cover's alpha after tick k, and the white picture under it.
        int state, cover;
        if (k <= 32) {
            state = lSplashScreen::STATE_FADE_IN;
            cover = (int)((0.5f - k * kStep) * 510.0f);
        } else if (k <= 96) {
            state = lSplashScreen::STATE_SHOW;
            cover = 0;
        } else {
            state = lSplashScreen::STATE_FADE_OUT;
            cover = (int)(510.0f * (k - 96) * kStep);
        }
        EXPECT_EQ(f.state, state);
        EXPECT_NEAR((double)(f.centre & 0xFF), 255.0 - cover, 1.0);
    }
    EXPECT_EQ(frames[31].centre, 0xFFFFFFu) << "the fade-in ends clear";
    EXPECT_EQ(frames[127].centre, 0u) << "the fade-out ends black";
    EXPECT_EQ(frames[128].state, lSplashScreen::STATE_FINISHED);
    EXPECT_FALSE(lSplashScreen::IsAllowKeySkip()) << "after the last screen";
}

TEST_F(Splash, ImagesWithoutFadesAndAPictureTheBankLacks) {
    ReportCapture report;
    lSplashScreen::AddImage(m_bank, "grey", 0.25f, 0, 0, false);
    lSplashScreen::AddImage(m_bank, "missing", 0.25f, 0, 0.125f, false);
    lSplashScreen::AddImage(m_bank, "white", 0.125f, 0, 0, false);
    EXPECT_NE(report.text().find("Failed to find sprite 'missing'\n"), std::string::npos);
    lSplashScreen::Start();
    const std::vector<Frame> frames = run();
    ASSERT_EQ(frames.size(), 16u + 16 + 8 + 8 + 1);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(frames[i].centre, 0x808080u) << i;
    // The missing picture shows black for its time and its fade-out.
    for (int i = 16; i < 40; ++i) {
        EXPECT_EQ(frames[i].screen, 1) << i;
        EXPECT_EQ(frames[i].centre, 0u) << i;
    }
    EXPECT_EQ(frames[39].state, lSplashScreen::STATE_FADE_OUT);
    for (int i = 40; i < 48; ++i) EXPECT_EQ(frames[i].centre, 0xFFFFFFu) << i;
}

// The player may skip where the screen allows it: a forced advance during a fade-in leaves the
// screen at once, without its fade-out.
TEST_F(Splash, SkippingLeavesTheScreenAtOnce) {
    ASSERT_TRUE(writeMovie("logo", {.frames = 90}));
    lSplashScreen::AddImage(m_bank, "white", 1.0f, 0.5f, 0.5f, true);
    lSplashScreen::AddImage(m_bank, "grey", 0.25f, 0, 0, false);
    lSplashScreen::AddMovie("logo", 1.0f, true);
    lSplashScreen::Start();
    for (int i = 0; i < 10; ++i) step();
    EXPECT_TRUE(lSplashScreen::IsAllowKeySkip());
    ASSERT_EQ(lSplashScreen::GetState(), lSplashScreen::STATE_FADE_IN);
    lSplashScreen::AdvanceState(true);
    EXPECT_EQ(lSplashScreen::GetCurrentScreen(), 1);
    EXPECT_EQ(lSplashScreen::GetState(), lSplashScreen::STATE_SHOW);
    EXPECT_FALSE(lSplashScreen::IsAllowKeySkip());
    Frame f = step();
    EXPECT_EQ(f.centre, 0x808080u) << "no cover left from the skipped fade";
    for (int i = 0; i < 16; ++i) f = step();
    EXPECT_EQ(f.state, lSplashScreen::STATE_MOVIE);
    EXPECT_EQ(f.screen, 2);
    EXPECT_TRUE(lSplashScreen::IsAllowKeySkip());
    for (int i = 0; i < 5; ++i) f = step();
    EXPECT_GT(f.centre, 0u) << "the movie's picture";
    ReportCapture report;
    lSplashScreen::AdvanceState(true);
    EXPECT_NE(report.text().find("Currently playing movie - stop + delete\n"), std::string::npos);
    EXPECT_TRUE(lSplashScreen::IsFinished());
    EXPECT_FALSE(lSplashScreen::IsAllowKeySkip());
}

// Movies play to their end and the screen is left half a second later; a missing movie and
// a damaged one are passed over with a log line. Screen 1 is covered in black once its movie
// stops.
TEST_F(Splash, MoviesPlayToTheirEndAndMissingOnesArePassedOver) {
    ASSERT_TRUE(writeMovie("first", {.frames = 12}));
    ASSERT_TRUE(writeMovie("second", {.frames = 8, .sound = true}));
    qtools::Bytes damaged = testMovieFile({.frames = 4});
    damaged[0] = 'X';
    ASSERT_TRUE(m_disc.write("wii/movies/damaged.thp", damaged));
    ReportCapture report;
    lSplashScreen::AddImage(m_bank, "grey", 0.125f, 0, 0, true);
    lSplashScreen::AddMovie("first", 1.0f, true);
    lSplashScreen::AddMovie("none", 1.0f, true);
    lSplashScreen::AddMovie("damaged", 1.0f, true);
    lSplashScreen::AddMovie("second", 1.0f, true);
    EXPECT_NE(report.text().find("Will load wii/movies/first.thp\n"), std::string::npos);
    lSplashScreen::Start();
    const std::vector<Frame> frames = run();
    ASSERT_LT(frames.size(), 2000u) << "the sequence ends by itself";
    EXPECT_NE(report.text().find("Error loading movie wii/movies/none.thp\n"), std::string::npos);
    EXPECT_NE(report.text().find("Error loading movie wii/movies/damaged.thp\n"), std::string::npos);
    EXPECT_NE(report.text().find("Loaded movie wii/movies/second.thp\n"), std::string::npos);
    EXPECT_NE(report.text().find("1 fading\n"), std::string::npos);

    // The frames of each screen, in order: 0, 1, then straight on to 4 (and the finishing
    // frame past the last).
    std::vector<int> screens;
    for (const Frame& f : frames)
        if (screens.empty() || screens.back() != f.screen) screens.push_back(f.screen);
    EXPECT_EQ(screens, (std::vector<int>{0, 1, 4, 5}));
    int first = 0, shown = 0, coveredAfter = 0, second = 0;
    for (const Frame& f : frames) {
        if (f.screen == 1) {
            ++first;
            EXPECT_EQ(f.state, lSplashScreen::STATE_MOVIE);
            if (f.centre != 0) {
                ++shown;
            } else if (shown > 0) {
                ++coveredAfter;
            }
        }
        if (f.screen == 4) ++second;
    }
    // 12 pictures at 29.97 a second on a 59.94 Hz display: 24 retraces, after the one on
    // which the movie starts; then 32 ticks of grace, covered. The second movie, 8 pictures
    // with sound, ends when its sound has been played, and is not covered.
    EXPECT_EQ(shown, 24);
    EXPECT_EQ(coveredAfter, 32);
    EXPECT_EQ(first, 1 + 24 + 32);
    EXPECT_EQ(second, 50);
}

TEST_F(Splash, PausingTheMovieLeavesItsScreenOnTheNextTick) {
    ASSERT_TRUE(writeMovie("long", {.frames = 120}));
    lSplashScreen::AddMovie("long", 1.0f, false);
    lSplashScreen::AddImage(m_bank, "grey", 0.125f, 0, 0, false);
    lSplashScreen::Start();
    ASSERT_EQ(lSplashScreen::GetState(), lSplashScreen::STATE_MOVIE);
    for (int i = 0; i < 10; ++i) step();
    ReportCapture report;
    lSplashScreen::PauseMovie();
    EXPECT_EQ(report.text(), "Pausing movie 0\n");
    EXPECT_EQ(lSplashScreen::GetState(), lSplashScreen::STATE_MOVIE);
    const Frame f = step();
    EXPECT_EQ(f.screen, 1);
    EXPECT_EQ(f.centre, 0x808080u);
    EXPECT_NE(report.text().find("State movie\nCurrently playing movie - stop + delete\n"), std::string::npos);
    lSplashScreen::ResumeMovie();
    lSplashScreen::PauseMovie();  // no movie now: nothing happens
    EXPECT_EQ(lSplashScreen::GetCurrentScreen(), 1);
}

TEST_F(Splash, ClearStopsTheMovieAndEmptiesTheQueue) {
    ASSERT_TRUE(writeMovie("long", {.frames = 120}));
    lSplashScreen::AddMovie("long", 1.0f, true);
    lSplashScreen::Start();
    for (int i = 0; i < 4; ++i) step();
    lSplashScreen::Clear();
    EXPECT_FALSE(lSplashScreen::IsAllowKeySkip());
    // The same movie opens again: the first was deleted.
    lSplashScreen::AddMovie("long", 1.0f, true);
    lSplashScreen::AddImage(m_bank, "white", 0.125f, 0, 0, true);
    lSplashScreen::Start();
    EXPECT_EQ(lSplashScreen::GetState(), lSplashScreen::STATE_MOVIE);
    lSplashScreen::AdvanceState(true);
    EXPECT_EQ(step().centre, 0xFFFFFFu);
}

} // namespace
