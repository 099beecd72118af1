// The movie player with movies from the THP writer: pacing against the retrace, looping, frames
// dropped when the decoder is behind, stopping with no thread left, the sound in the output,
// and malformed files refused.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <functional>
#include <string>
#include <vector>

#include "audio_capture.h"
#include "gx_internal.h"
#include "movie_fixtures.h"
#include "report_capture.h"
#include "sdk/ai.h"
#include "sdk/host.h"
#include "sdk/thp.h"
#include "sdk/vi.h"
#include "tarko/audio/laudio.h"
#include "sdk/dvd.h"
#include "tarko/platform/lplatform.h"
#include "tarko/platform/lwiisupport.h"
#include "temp_disc.h"
#include "thpplayer.h"

namespace {

using namespace Tarko_lib;

constexpr const char* kPath = "wii/movies/test.thp";

// Host threads made with OSCreateThread that are still alive (they are named "os-thread").
int hostThreads() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            char name[64] = {};
            std::string path = std::string("/proc/self/task/") + e->d_name + "/comm";
            if (FILE* f = fopen(path.c_str(), "r")) {
                if (fgets(name, sizeof name, f)) n += strncmp(name, "os-thread", 9) == 0;
                fclose(f);
            }
        }
        closedir(d);
    }
    return n;
}

// The count of those threads once the kernel has caught up: a joined thread can stay listed
// for a moment after its join returned.
int hostThreadsAfterJoin(int expected) {
    int n = hostThreads();
    for (int i = 0; i < 2000 && n != expected; ++i) {
        timespec pause = {0, 5000000};
        nanosleep(&pause, nullptr);
        n = hostThreads();
    }
    return n;
}

// The grey level of the picture on display (its first Y sample), or -1 with none.
int shownGrey() {
    THPTextureSet* set = ActivePlayer.dispTextureSet;
    return set ? set->ytexture[0] : -1;
}

class Player : public ::testing::Test {
protected:
    void SetUp() override {
        m_threads = hostThreads();
        lAudio::Init();
        lAudio::DeviceCreate(0, 0, nullptr);
    }
    void TearDown() override {
        if (m_memory) {
            THPPlayerStop();
            THPPlayerClose();
            THPPlayerQuit();
            lPlatform_ReleaseFree(m_memory);
        }
        lAudio::Deinit();
        EXPECT_EQ(hostThreadsAfterJoin(m_threads), m_threads) << "a thread of the player is still running";
    }

    // Writes the movie and opens it; answers what THPPlayerOpen answered.
    bool open(const qtools::Bytes& file, int onMemory = 0) {
        EXPECT_TRUE(m_disc.write(kPath, file));
        EXPECT_TRUE(THPPlayerInit(1));
        m_memory = (u8*)1;  // the player is to be shut down
        if (!THPPlayerOpen(kPath, onMemory)) return false;
        m_memory = (u8*)lPlatform_ReleaseAlloc(L_MEM_GENERAL, THPPlayerCalcNeedMemory());
        THPPlayerSetBuffer(m_memory);
        return true;
    }
    bool start(const qtools::Bytes& file, long loop = 0, int onMemory = 0, long frame = 0, long track = 0) {
        if (!open(file, onMemory)) return false;
        if (!THPPlayerPrepare(frame, loop, track)) return false;
        return THPPlayerPlay() == TRUE;
    }
    // One frame of the main loop: draw, hand the used pictures back, wait for the retrace.
    int frame(bool draw = true) {
        int grey = shownGrey();
        if (draw) {
            THPPlayerDrawCurrentFrame(&GXNtsc480IntDf, 0, 0, kMovieWidth, kMovieHeight);
            THPPlayerDrawDone();
        }
        VIWaitForRetrace();
        return grey;
    }
    // Runs frames until the state is no longer "playing" (or the limit); answers the greys shown.
    std::vector<int> playOut(int limit) {
        std::vector<int> shown;
        for (int i = 0; i < limit && THPPlayerGetState() == THP_PLAYER_PLAY; ++i) shown.push_back(frame());
        return shown;
    }

    TempDisc m_disc;
    u8* m_memory = nullptr;
    int m_threads = 0;
};

// The distinct pictures in the order shown, by frame number.
std::vector<int> framesShown(const std::vector<int>& greys) {
    std::vector<int> frames;
    for (int g : greys) {
        if (g < 0) continue;
        int k = -1;
        for (int j = 0; j < 64; ++j) {
            if (abs(kFrameGrey(j) - g) <= 2) {
                k = j;
                break;
            }
        }
        if (frames.empty() || frames.back() != k) frames.push_back(k);
    }
    return frames;
}

TEST_F(Player, PlaysEveryFrameOnceAtItsRateThenEnds) {
    // 29.97 pictures a second on a 59.94 Hz display: one picture every second retrace.
    ASSERT_TRUE(start(testMovieFile({.frames = 12})));
    std::vector<int> greys = playOut(200);
    EXPECT_EQ(THPPlayerGetState(), THP_PLAYER_PLAYED);
    std::vector<int> expected;
    for (int k = 0; k < 12; ++k) expected.push_back(k);
    EXPECT_EQ(framesShown(greys), expected);
    EXPECT_GE(greys.size(), 24u);
    EXPECT_LE(greys.size(), 30u);
    // The last picture stays on display.
    EXPECT_EQ(THPPlayerDrawCurrentFrame(&GXNtsc480IntDf, 0, 0, 64, 48), 11);
}

// What a draw leaves in the frame is the picture on display, as a draw that declares its planes
// afresh shows it: also when pictures go by undrawn and a later one comes back in the memory of
// the one drawn last (every sixth pass, with three pictures in turn, each shown for two).
TEST_F(Player, EachDrawShowsThePictureOnDisplay) {
    ASSERT_TRUE(start(testMovieFile({.frames = 12}), 1));
    auto picture = [] {
        const u8* efb = sdkhost::internal::gxEfbColor();
        std::vector<u8> rows;
        for (unsigned y = 0; y < kMovieHeight; ++y)
            rows.insert(rows.end(), efb + (size_t)y * GX_MAX_EFB_WIDTH * 4, efb + ((size_t)y * GX_MAX_EFB_WIDTH + kMovieWidth) * 4);
        return rows;
    };
    int compared = 0;
    for (int pass = 0; pass < 90; ++pass) {
        THPTextureSet* set = ActivePlayer.dispTextureSet;
        if (set && (pass < 30 || pass % 6 == 0)) {
            ASSERT_GE(THPPlayerDrawCurrentFrame(&GXNtsc480IntDf, 0, 0, kMovieWidth, kMovieHeight), 0);
            const std::vector<u8> shown = picture();
            THPGXYuv2RgbSetup(&GXNtsc480IntDf);
            THPGXYuv2RgbDraw(set->ytexture, set->utexture, set->vtexture, 0, 0, kMovieWidth, kMovieHeight, kMovieWidth,
                             kMovieHeight);
            THPGXRestore();
            EXPECT_EQ(shown, picture()) << "pass " << pass;
            ++compared;
        }
        THPPlayerDrawDone();
        VIWaitForRetrace();
    }
    EXPECT_GE(compared, 35);
}

TEST_F(Player, WithSoundPlaysToTheEndOfItsSound) {
    ASSERT_TRUE(start(testMovieFile({.frames = 12, .sound = true})));
    std::vector<int> greys = playOut(200);
    EXPECT_EQ(THPPlayerGetState(), THP_PLAYER_PLAYED);
    std::vector<int> frames = framesShown(greys);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), 11);
    EXPECT_LE(greys.size(), 30u);
}

TEST_F(Player, ALoopingMovieGoesBackToItsFirstFrame) {
    for (int onMemory = 0; onMemory < 2; ++onMemory) {
        SCOPED_TRACE(onMemory ? "in memory" : "streamed");
        ASSERT_TRUE(start(testMovieFile({.frames = 5, .sound = onMemory == 1}), 1, onMemory));
        std::vector<int> greys;
        for (int i = 0; i < 40; ++i) greys.push_back(frame());
        EXPECT_EQ(THPPlayerGetState(), THP_PLAYER_PLAY);
        std::vector<int> frames = framesShown(greys);
        ASSERT_GE(frames.size(), 12u);
        for (size_t i = 0; i < 12; ++i) EXPECT_EQ(frames[i], (int)i % 5) << i;
        THPPlayerStop();
        EXPECT_TRUE(THPPlayerClose());
        THPPlayerQuit();
        lPlatform_ReleaseFree(m_memory);
        m_memory = nullptr;
    }
}

TEST_F(Player, StartsAtALaterFrameThroughTheOffsetTable) {
    ASSERT_TRUE(start(testMovieFile({.frames = 10}), 0, 0, 6));
    std::vector<int> frames = framesShown(playOut(100));
    EXPECT_EQ(frames, (std::vector<int>{6, 7, 8, 9}));
    EXPECT_EQ(THPPlayerGetState(), THP_PLAYER_PLAYED);
}

TEST_F(Player, DropsFramesWhenTheDecoderFallsBehindButShowsTheLast) {
    // With sound setting the pace: while nothing hands the pictures back, the decoder waits;
    // afterwards it drops what the display has gone past.
    ASSERT_TRUE(start(testMovieFile({.frames = 40, .sound = true})));
    std::vector<int> greys;
    for (int i = 0; i < 4; ++i) greys.push_back(frame());
    for (int i = 0; i < 30; ++i) greys.push_back(frame(false));
    std::vector<int> rest = playOut(200);
    greys.insert(greys.end(), rest.begin(), rest.end());
    EXPECT_EQ(THPPlayerGetState(), THP_PLAYER_PLAYED);
    std::vector<int> frames = framesShown(greys);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), 39);
    int largestStep = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_GT(frames[i], frames[i - 1]);
        largestStep = std::max(largestStep, frames[i] - frames[i - 1]);
    }
    EXPECT_GE(largestStep, 5) << "frames were dropped to catch up";
    EXPECT_LT(frames.size(), 35u);
}

TEST_F(Player, StopsPromptlyLeavingNoThreadAndCanPlayAgain) {
    ASSERT_TRUE(start(testMovieFile({.frames = 30, .sound = true}), 1));
    for (int i = 0; i < 10; ++i) frame();
    // Whatever the threads are doing (blocked on full queues by now), stop ends them.
    timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    THPPlayerStop();
    clock_gettime(CLOCK_MONOTONIC, &t1);
    double seconds = (double)(t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) * 1e-9;
    // Stopping wakes the threads rather than waiting out a timer: well under a few seconds even
    // on a machine busy enough to keep them waiting for a core.
    EXPECT_LT(seconds, 3.0);
    EXPECT_EQ(THPPlayerGetState(), THP_PLAYER_STOP);
    EXPECT_EQ(hostThreadsAfterJoin(m_threads), m_threads);
    EXPECT_EQ(THPPlayerDrawCurrentFrame(&GXNtsc480IntDf, 0, 0, 64, 48), -1);
    // Prepared again, it plays from the start.
    ASSERT_TRUE(THPPlayerPrepare(0, 0, 0));
    ASSERT_TRUE(THPPlayerPlay());
    EXPECT_EQ(framesShown(playOut(3)).front(), 0);
}

TEST_F(Player, PlayPauseAndCloseOnlyFromTheirStates) {
    ASSERT_TRUE(open(testMovieFile({.frames = 4})));
    EXPECT_FALSE(THPPlayerPlay()) << "not prepared";
    ASSERT_TRUE(THPPlayerPrepare(0, 0, 0));
    EXPECT_FALSE(THPPlayerPause());
    EXPECT_FALSE(THPPlayerClose()) << "not stopped";
    ASSERT_TRUE(THPPlayerPlay());
    EXPECT_FALSE(THPPlayerPlay());
    frame();
    ASSERT_TRUE(THPPlayerPause());
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(THPPlayerGetState(), THP_PLAYER_PAUSE);
    ASSERT_TRUE(THPPlayerPlay());
    playOut(100);
    EXPECT_EQ(THPPlayerGetState(), THP_PLAYER_PLAYED);
    EXPECT_FALSE(THPPlayerPlay());
}

TEST_F(Player, MixesTheSecondTrackAtUnityOverTheOutput) {
    ASSERT_TRUE(open(testMovieFile({.frames = 20, .sound = true, .tracks = 2})));
    AudioCapture capture;  // after the movie's mixer: what goes out
    ASSERT_TRUE(THPPlayerPrepare(0, 0, 1));
    ASSERT_TRUE(THPPlayerPlay());
    playOut(100);
    // Track 1 is the tone at half the amplitude; AX plays nothing, so the output is the tone
    // itself, sample for sample, from where the sound started.
    qtools::Pcm16 tone = toneTrack(1, 4000);
    const std::vector<s16>& out = AudioCapture::samples();
    size_t start = 0;
    while (start < out.size() && out[start] == 0) ++start;
    ASSERT_LT(start + 2 * 32000 / 2, out.size());
    // The tone's first sample is 0: the output starts one pair in.
    for (size_t i = 0; i < 16000; ++i) ASSERT_EQ(out[start + i], tone.samples[2 + i]) << i;
}

// The other library's block: a constant loud pair, programmed by a DMA callback that stands in
// for the audio library.
s16* g_loudBlock = nullptr;
void loudLibrary() { AIInitDMA(OSCachedToPhysical(g_loudBlock), AI_BLOCK_BYTES); }

TEST_F(Player, MixedSamplesClampToSixteenBits) {
    lAudio::Deinit();
    g_loudBlock = (s16*)lPlatform_ReleaseAlloc(L_MEM_AUDIO, AI_BLOCK_BYTES);
    for (int i = 0; i < AI_BLOCK_PAIRS; ++i) {
        g_loudBlock[2 * i] = 30000;
        g_loudBlock[2 * i + 1] = -30000;
    }
    AIInit(nullptr);
    AIStartDMA();
    AIDCallback before = AIRegisterDMACallback(loudLibrary);
    {
        ASSERT_TRUE(open(testMovieFile({.frames = 20, .sound = true})));
        AudioCapture capture;
        ASSERT_TRUE(THPPlayerPrepare(0, 0, 0));
        ASSERT_TRUE(THPPlayerPlay());
        playOut(100);
        int top = 0, bottom = 0;
        for (size_t i = 0; i + 1 < AudioCapture::samples().size(); i += 2) {
            top = std::max(top, (int)AudioCapture::samples()[i]);
            bottom = std::min(bottom, (int)AudioCapture::samples()[i + 1]);
        }
        EXPECT_EQ(top, 32767);
        EXPECT_EQ(bottom, -32768);
        THPPlayerStop();
        THPPlayerClose();
        THPPlayerQuit();
    }
    AIRegisterDMACallback(before);
    lPlatform_ReleaseFree(g_loudBlock);
    lPlatform_ReleaseFree(m_memory);
    m_memory = nullptr;
}

// ---- Malformed files ------------------------------------------------------------------------

void setBE32(qtools::Bytes& b, size_t at, u32 v) { qtools::setBE32(b, at, v); }
u32 getBE32(const qtools::Bytes& b, size_t at) { return qtools::getBE32(&b[at]); }
// The component sizes of frame 0 start 8 bytes into it.
size_t frame0(const qtools::Bytes& b) { return getBE32(b, 40); }

struct Malformed {
    const char* what;
    std::function<void(qtools::Bytes&)> damage;
    bool opens;  // refused only when preparing
};

TEST_F(Player, MalformedFilesAreRefusedAndClosed) {
    const float nan = NAN, zero = 0.0f, negative = -30.0f;
    auto setF32 = [](qtools::Bytes& b, size_t at, float f) {
        u32 v;
        memcpy(&v, &f, 4);
        qtools::setBE32(b, at, v);
    };
    const std::vector<Malformed> cases = {
        {"bad magic", [](qtools::Bytes& b) { b[2] = 'X'; }, false},
        {"no zero after the magic", [](qtools::Bytes& b) { b[3] = 'X'; }, false},
        {"another version", [](qtools::Bytes& b) { setBE32(b, 4, 0x00010000); }, false},
        {"cut inside the header", [](qtools::Bytes& b) { b.resize(30); }, false},
        {"no components", [](qtools::Bytes& b) { setBE32(b, 48, 0); }, false},
        {"seventeen components", [](qtools::Bytes& b) { setBE32(b, 48, 17); }, false},
        {"a component of unknown kind", [](qtools::Bytes& b) { b[52 + 1] = 7; setBE32(b, 48, 2); }, false},
        {"two picture components", [](qtools::Bytes& b) { b[52 + 1] = 0; setBE32(b, 48, 2); }, false},
        {"component record past the end", [](qtools::Bytes& b) { setBE32(b, 32, 0x7FFFFFF0); }, false},
        {"no frames", [](qtools::Bytes& b) { setBE32(b, 20, 0); }, false},
        {"a frame rate of 0", [&](qtools::Bytes& b) { setF32(b, 16, zero); }, false},
        {"a negative frame rate", [&](qtools::Bytes& b) { setF32(b, 16, negative); }, false},
        {"a frame rate that is not a number", [&](qtools::Bytes& b) { setF32(b, 16, nan); }, false},
        {"a width of 0", [](qtools::Bytes& b) { setBE32(b, 68, 0); }, false},
        {"a width not a multiple of 16", [](qtools::Bytes& b) { setBE32(b, 68, 72); }, false},
        {"a picture too large for memory", [](qtools::Bytes& b) { setBE32(b, 68, 4096); setBE32(b, 72, 4096); }, false},
        {"a largest frame too large for memory", [](qtools::Bytes& b) { setBE32(b, 8, 0x10000000); }, false},
        {"a first frame larger than the largest", [](qtools::Bytes& b) { setBE32(b, 24, getBE32(b, 8) + 32); }, true},
        {"a first frame of size 0", [](qtools::Bytes& b) { setBE32(b, 24, 0); }, true},
        {"frame 0 past the end of the file", [](qtools::Bytes& b) { setBE32(b, 40, (u32)b.size() - 8); }, true},
        {"frame 0's picture overruns the frame",
         [](qtools::Bytes& b) { setBE32(b, frame0(b) + 8, getBE32(b, 24)); }, true},
        {"frame 0's picture is not a JPEG", [](qtools::Bytes& b) { memset(&b[frame0(b) + 12], 0x55, 64); }, true},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.what);
        qtools::Bytes file = testMovieFile({.frames = 4});
        c.damage(file);
        ReportCapture report;
        bool opened = open(file);
        EXPECT_EQ(opened, c.opens);
        if (opened) {
            EXPECT_FALSE(THPPlayerPrepare(0, 0, 0));
            EXPECT_EQ(hostThreadsAfterJoin(m_threads), m_threads);
            EXPECT_TRUE(THPPlayerClose());
            lPlatform_ReleaseFree(m_memory);
        }
        EXPECT_EQ(ActivePlayer.fileInfo.hostFd, 0) << "the file was left open";
        EXPECT_NE(report.text().find("THP: "), std::string::npos) << report.text();
        THPPlayerQuit();
        m_memory = nullptr;
    }
}

// Raises SIGTERM, as the host's user would, at the twentieth pass of a waiting read.
int g_passes = 0;
void terminateAtTwenty(bool) {
    if (++g_passes == 20) raise(SIGTERM);
}

// A read of the movie held by a drive error that never clears lets the host's requests through:
// with no power handling installed, SIGTERM asks the program to end and the open gives up, the
// file closed. (In a child: the request stays for the run.)
TEST_F(Player, AReadHeldByADriveErrorGivesUpWhenTheProgramIsToEnd) {
    ASSERT_TRUE(m_disc.write(kPath, testMovieFile({.frames = 4})));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(20);  // a read that never gives up fails the test
            ASSERT_TRUE(THPPlayerInit(1));
            sdkhost::setDiscFaults("no-disc 1000000\n");
            lPlatformWii_Temp_SetIOCallback(terminateAtTwenty);
            const BOOL opened = THPPlayerOpen(kPath, 0);
            fprintf(stderr, "%s after %d passes, file %s\n", opened ? "open" : "refused", g_passes,
                    ActivePlayer.fileInfo.hostFd ? "open" : "closed");
            _exit(0);
        },
        testing::ExitedWithCode(0), "THP: read given up - the program is ending\n(.|\n)*refused after 20 passes, file closed");
}

TEST_F(Player, StartFramesAndTracksOutsideTheMovieAreRefused) {
    ASSERT_TRUE(open(testMovieFile({.frames = 4, .sound = true, .offsets = false})));
    EXPECT_FALSE(THPPlayerPrepare(2, 0, 0)) << "no offset table: frame 0 only";
    EXPECT_FALSE(THPPlayerPrepare(0, 0, 1)) << "one track";
    EXPECT_FALSE(THPPlayerPrepare(0, 0, -1));
    EXPECT_TRUE(THPPlayerPrepare(0, 0, 0));
    THPPlayerStop();
    THPPlayerClose();
    THPPlayerQuit();
    lPlatform_ReleaseFree(m_memory);
    ASSERT_TRUE(open(testMovieFile({.frames = 4})));
    EXPECT_FALSE(THPPlayerPrepare(4, 0, 0));
    EXPECT_TRUE(THPPlayerPrepare(3, 0, 0));
}

TEST_F(Player, ADamagedFrameLaterOnEndsTheMovieInTheErrorState) {
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how == 0 ? "cut short" : how == 1 ? "a bad picture" : "a bad next size");
        qtools::Bytes file = testMovieFile({.frames = 8, .sound = how == 1});
        size_t f0 = frame0(file), size0 = getBE32(file, 24);
        // Frame 1 starts right after frame 0; damage it.
        size_t f1 = f0 + size0;
        if (how == 0) file.resize(f1 + 16);
        if (how == 1) memset(&file[f1 + 16], 0x55, 64);
        if (how == 2) setBE32(file, f1, 0);
        ASSERT_TRUE(start(file));
        playOut(100);
        EXPECT_EQ(THPPlayerGetState(), THP_PLAYER_ERROR);
        THPPlayerStop();
        EXPECT_EQ(hostThreadsAfterJoin(m_threads), m_threads);
        EXPECT_TRUE(THPPlayerClose());
        THPPlayerQuit();
        lPlatform_ReleaseFree(m_memory);
        m_memory = nullptr;
    }
}

TEST(ThpDecode, APictureComesBackInItsColoursWithinTolerance) {
    // Four quarters of known colours, through the writer's JPEG and the decoder's planes.
    const u8 colours[4][3] = {{200, 40, 40}, {40, 180, 60}, {30, 60, 210}, {128, 128, 128}};
    qtools::Image image(64, 48);
    for (unsigned y = 0; y < 48; ++y) {
        for (unsigned x = 0; x < 64; ++x) {
            const u8* c = colours[(y >= 24) * 2 + (x >= 32)];
            memcpy(image.at(x, y), c, 3);
            image.at(x, y)[3] = 255;
        }
    }
    qtools::Bytes jpeg = qtools::thpEncodePicture(image, 90);
    std::vector<u8> y(64 * 48), u(32 * 24), v(32 * 24);
    ASSERT_EQ(THPVideoDecode(jpeg.data(), (u32)jpeg.size(), y.data(), u.data(), v.data(), 64, 48, nullptr), THP_VIDEO_OK);
    // I8 tiles of 8x4.
    auto at = [](const std::vector<u8>& plane, unsigned width, unsigned px, unsigned py) {
        return plane[((py / 4) * (width / 8) + px / 8) * 32 + (py % 4) * 8 + px % 8];
    };
    for (int q = 0; q < 4; ++q) {
        unsigned px = (q % 2) * 32 + 16, py = (q / 2) * 24 + 12;
        double Y = at(y, 64, px, py), U = at(u, 32, px / 2, py / 2) - 128.0, V = at(v, 32, px / 2, py / 2) - 128.0;
        double rgb[3] = {Y + 1.402 * V, Y - 0.344 * U - 0.714 * V, Y + 1.772 * U};
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(rgb[c], colours[q][c], 4.0) << "quarter " << q << " channel " << c;
    }
    // A picture of another size, or no JPEG at all, is refused.
    EXPECT_EQ(THPVideoDecode(jpeg.data(), (u32)jpeg.size(), y.data(), u.data(), v.data(), 64, 32, nullptr),
              THP_VIDEO_ERROR_SIZE);
    EXPECT_NE(THPVideoDecode(jpeg.data(), 40, y.data(), u.data(), v.data(), 64, 48, nullptr), THP_VIDEO_OK);
    std::vector<u8> noise(jpeg.size(), 0x55);
    EXPECT_EQ(THPVideoDecode(noise.data(), (u32)noise.size(), y.data(), u.data(), v.data(), 64, 48, nullptr),
              THP_VIDEO_ERROR_DATA);
    EXPECT_EQ(THPVideoDecode(jpeg.data(), (u32)jpeg.size(), y.data(), u.data(), v.data(), 60, 48, nullptr),
              THP_VIDEO_ERROR_ARGUMENT);
}

TEST(ThpDecode, SoundIsBoundedByItsComponentAndTheBuffer) {
    qtools::Bytes track;
    qtools::putBE32(track, 3);
    qtools::putBE16(track, 1);
    qtools::putBE16(track, 0);
    for (s16 s : {100, -200, 300}) qtools::putBE16(track, (u16)s);
    s16 out[8] = {};
    EXPECT_EQ(THPAudioDecode(out, track.data(), (u32)track.size(), 8, 0), 3u);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[1], 100) << "mono plays on both sides";
    EXPECT_EQ(out[5], 300);
    EXPECT_EQ(THPAudioDecode(out, track.data(), (u32)track.size(), 2, 0), 2u) << "no more than the buffer holds";
    EXPECT_EQ(THPAudioDecode(out, track.data(), (u32)track.size() - 1, 8, 0), 0u) << "a count past the component";
    track[5] = 3;
    EXPECT_EQ(THPAudioDecode(out, track.data(), (u32)track.size(), 8, 0), 0u) << "three channels";
}

} // namespace
