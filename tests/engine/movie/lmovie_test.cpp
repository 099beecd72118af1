// The movie object: its states as the splash sequence drives it, a missing or damaged movie
// skipped rather than fatal, the picture drawn in its colours, and its sound in the WAV dump.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "audio_dump.h"
#include "gx_internal.h"
#include "movie_fixtures.h"
#include "report_capture.h"
#include "sdk/gx.h"
#include "sdk/host.h"
#include "sdk/vi.h"
#include "tarko/audio/laudio.h"
#include "tarko/movie/lmovie.h"
#include "tarko/platform/lmemory.h"
#include "tarko/render/lrdrawhelp.h"
#include "tarko/render/lrender.h"
#include "tarko/render/lrvertexdesc.h"
#include "temp_disc.h"

namespace {

using namespace Tarko_lib;

constexpr const char* kPath = "wii/movies/test.thp";

// The sound started as the program starts it, and ended as the program ends, the host's sinks
// closed with it, so that the next test starts afresh (a WAV dump, say, is fixed when the sound
// starts).
void startSound() {
    lAudio::Init();
    lAudio::DeviceCreate(0, 0, nullptr);
}
void endSound() {
    lAudio::Deinit();
    sdkhost::shutdown();
}

class Movie : public ::testing::Test {
protected:
    void SetUp() override { startSound(); }
    void TearDown() override { endSound(); }

    lMovie* create(const qtools::Bytes& file) {
        EXPECT_TRUE(m_disc.write(kPath, file));
        return lMovieManager::CreateMovie(kPath, 16, 0, 0);
    }
    // One frame as the splash sequence runs it.
    bool frame(lMovie* m) {
        bool playing = m->IsPlaying();
        m->Tick(1.0f / 60);
        m->Render();
        VIWaitForRetrace();
        return playing;
    }

    TempDisc m_disc;
};

TEST_F(Movie, FollowsItsStatesFromLoadToTheEnd) {
    lMovie* m = create(testMovieFile({.frames = 6}));
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->Preload());
    EXPECT_FALSE(m->IsPlaying()) << "loaded movies wait for Play";
    EXPECT_TRUE(m->Pause());
    EXPECT_TRUE(m->Play(false));
    EXPECT_TRUE(m->IsPlaying());
    frame(m);
    EXPECT_TRUE(m->Pause());
    EXPECT_FALSE(m->IsPlaying());
    EXPECT_TRUE(m->Pause()) << "pausing again changes nothing";
    EXPECT_TRUE(m->Resume());
    EXPECT_TRUE(m->IsPlaying());
    m->SetLoop(true);  // kept, but the movie still plays once
    EXPECT_TRUE(m->GetLoop());
    m->SetVolume(0.25f);
    EXPECT_EQ(m->GetVolume(), 1.0f);
    int frames = 0;
    while (frame(m) && frames < 100) ++frames;
    EXPECT_GE(frames, 10);
    EXPECT_LT(frames, 20);
    EXPECT_FALSE(m->IsPlaying());
    // Resuming a finished movie says "playing" until the next tick sees the end again.
    EXPECT_TRUE(m->Resume());
    EXPECT_TRUE(m->IsPlaying());
    m->Tick(0);
    EXPECT_FALSE(m->IsPlaying());
    EXPECT_TRUE(m->Stop());
    delete m;
}

TEST_F(Movie, DeletingAMovieNeverPlayedGivesBackEverything) {
    lMovie* warm = create(testMovieFile({.frames = 3, .sound = true}));
    delete warm;
    const int blocks = memStats.numAllocs, bytes = memStats.actualSize;
    lMovie* m = create(testMovieFile({.frames = 3, .sound = true}));
    ASSERT_NE(m, nullptr);
    EXPECT_GT(memStats.actualSize, bytes);
    delete m;
    EXPECT_EQ(memStats.numAllocs, blocks);
    EXPECT_EQ(memStats.actualSize, bytes);
    // The player is free for the next one.
    lMovie* next = create(testMovieFile({.frames = 3}));
    EXPECT_NE(next, nullptr);
    delete next;
}

TEST_F(Movie, AMissingOrBadMovieIsSkippedNotFatal) {
    ReportCapture report;
    EXPECT_EQ(lMovieManager::CreateMovie("wii/movies/none.thp", 16, 0, 0), nullptr);
    qtools::Bytes file = testMovieFile({.frames = 3});
    file[0] = 'X';
    EXPECT_EQ(create(file), nullptr);
    EXPECT_NE(report.text().find("Fail to open the thp file"), std::string::npos) << report.text();
    // And a good movie still plays after them.
    lMovie* m = create(testMovieFile({.frames = 3}));
    ASSERT_NE(m, nullptr);
    delete m;
}

TEST_F(Movie, APlaybackErrorEndsTheMovie) {
    qtools::Bytes file = testMovieFile({.frames = 8});
    const u32 frame0 = qtools::getBE32(&file[40]), size0 = qtools::getBE32(&file[24]);
    file.resize(frame0 + size0 + 40);  // frame 1 is cut short
    ReportCapture report;
    lMovie* m = create(file);
    ASSERT_NE(m, nullptr);
    m->Play(false);
    int frames = 0;
    while (frame(m) && frames < 100) ++frames;
    EXPECT_LT(frames, 100);
    EXPECT_FALSE(m->IsPlaying());
    EXPECT_NE(report.text().find("THP: Error happen"), std::string::npos);
    // Drawing on draws nothing and changes nothing.
    m->Render();
    EXPECT_FALSE(m->IsPlaying());
    delete m;
}

TEST_F(Movie, ThePictureIsDrawnCentredInItsColours) {
    const u8 colours[4][3] = {{200, 40, 40}, {40, 180, 60}, {30, 60, 210}, {128, 128, 128}};
    qtools::ThpMovie movie;
    qtools::Image image(kMovieWidth, kMovieHeight);
    for (unsigned y = 0; y < kMovieHeight; ++y) {
        for (unsigned x = 0; x < kMovieWidth; ++x) {
            memcpy(image.at(x, y), colours[(y >= kMovieHeight / 2) * 2 + (x >= kMovieWidth / 2)], 3);
            image.at(x, y)[3] = 255;
        }
    }
    movie.frames = {image, image};
    movie.quality = 95;
    lMovie* m = create(qtools::writeThp(movie));
    ASSERT_NE(m, nullptr);
    m->Play(false);
    frame(m);
    const long general = sdkhost::internal::gxGeneralPixelCount();
    m->Render();
    // The player's set-up is the one the graphics device converts on its own fast path; the
    // general per-pixel combiner would make every movie frame cost several times a display frame.
    EXPECT_EQ(sdkhost::internal::gxGeneralPixelCount(), general);
    const u8* efb = sdkhost::internal::gxEfbColor();
    ASSERT_NE(efb, nullptr);
    const int left = (640 - (int)kMovieWidth) / 2, top = (480 - (int)kMovieHeight) / 2;
    if (const char* dump = getenv("QUORLIN_MOVIE_PICTURE")) {
        qtools::Image shot(kMovieWidth + 32, kMovieHeight + 32);
        for (unsigned y = 0; y < shot.height; ++y) {
            for (unsigned x = 0; x < shot.width; ++x) {
                memcpy(shot.at(x, y), efb + ((size_t)(top - 16 + y) * 640 + (left - 16 + x)) * 4, 3);
                shot.at(x, y)[3] = 255;
            }
        }
        qtools::savePng(shot, dump);
    }
    for (int q = 0; q < 4; ++q) {
        int px = left + (q % 2) * 32 + 16, py = top + (q / 2) * 24 + 12;
        const u8* p = efb + ((size_t)py * 640 + px) * 4;
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], colours[q][c], 8) << "quarter " << q << " channel " << c;
    }
    delete m;
}

// The picture is drawn with the GPU set up by the player; the renderer draws over it
// afterwards with its own vertex format, and the movie has no texture to hand out.
TEST_F(Movie, TheRendererDrawsOverThePictureAfterwards) {
    lRender::Init();
    lRender::SurfaceCreate(lrSurfaceDesc());
    lRender::BufferClear(0x000000);
    lrDrawHelp::DrawRect(LR_DRAW_PIXELS | LR_DRAW_FLUSH, 0, 0, 16, 16, 0xFF102030);
    lMovie* m = create(testMovieFile({.frames = 4}));
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->GetTexture());
    m->Play(false);
    frame(m);
    g_resetWiiVertexDesc = false;
    m->Render();
    EXPECT_TRUE(g_resetWiiVertexDesc);
    const u8* efb = sdkhost::internal::gxEfbColor();
    const u8 grey = efb[(240 * 640 + 320) * 4];
    EXPECT_GT(grey, 20);
    // Half-transparent black over the left half of the picture.
    lrDrawHelp::DrawRect(LR_DRAW_PIXELS | LR_DRAW_FLUSH, 0, 0, 320, 480, 0x80000000);
    EXPECT_FALSE(g_resetWiiVertexDesc);
    EXPECT_NEAR(efb[(240 * 640 + 310) * 4], grey / 2.0, 2.0);
    EXPECT_EQ(efb[(240 * 640 + 330) * 4], grey);
    delete m;
    lRender::Deinit();
}

// The dump is named before the sound starts, which then writes it.
class MovieSound : public ::testing::Test {
protected:
    void TearDown() override { endSound(); }
};

TEST_F(MovieSound, TheMoviesSoundIsInTheWavDump) {
    AudioDump dump;
    TempDisc disc;
    startSound();
    ASSERT_TRUE(disc.write(kPath, testMovieFile({.frames = 15, .sound = true})));
    lMovie* m = lMovieManager::CreateMovie(kPath, 16, 0, 0);
    ASSERT_NE(m, nullptr);
    m->Play(false);
    for (int i = 0; i < 60 && m->IsPlaying(); ++i) {
        m->Tick(0);
        m->Render();
        VIWaitForRetrace();
    }
    delete m;

    const std::vector<unsigned char> bytes = dump.finish();
    ASSERT_GT(bytes.size(), 44u);
    std::vector<s16> samples((bytes.size() - 44) / 2);
    memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    size_t start = 0;
    while (start < samples.size() && samples[start] == 0) ++start;
    qtools::Pcm16 tone = toneTrack(15 / 29.97);
    ASSERT_GT(samples.size(), start + tone.samples.size() - 2);
    // The tone, sample for sample, from its first non-zero pair on.
    for (size_t i = 0; i + 2 < tone.samples.size(); ++i) ASSERT_EQ(samples[start + i], tone.samples[2 + i]) << i;
}

} // namespace
