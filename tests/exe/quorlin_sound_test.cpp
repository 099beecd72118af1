// The quorlin program with and without a sound card: it starts and ends in order either way,
// and headless its sound (silence, for now) goes to the WAV dump in step with the frames.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>

#include "run_quorlin.h"
#include "temp_dir.h"

namespace {

TEST(QuorlinSound, HeadlessTheDumpFollowsTheFrames) {
    TempDir dir;
    std::string wav = dir / "sound.wav", err;
    ASSERT_EQ(0, runQuorlin("--headless --frames 60 --dump-audio " + wav, &err)) << err;
    std::string bytes = readFile(wav);
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ("RIFF", bytes.substr(0, 4));
    // 60 retraces of 1/59.94 s: 333 whole blocks of 384 bytes (a few of them go by at start-up).
    size_t data = bytes.size() - 44;
    EXPECT_EQ(0u, data % 384);
    EXPECT_GE(data / 384, 330u);
    EXPECT_LE(data / 384, 340u);
    EXPECT_EQ(1, runQuorlin("--headless --frames 1 --dump-audio " + dir.path() + "/no/such/dir/x.wav", &err));
    EXPECT_NE(std::string::npos, err.find("cannot write")) << err;
}

// Not headless, with SDL's dummy display: the clock is real, and SDL's dummy sound driver stands
// in for a sound card that pulls the sound, an unknown driver for a machine with none. SDL's
// D-Bus connection keeps a block to the end, which the leak checker would count against us.
TEST(QuorlinSound, StartsWithASoundCardAndWithout) {
    TempDir dir;
    std::string suppressions = dir / "lsan.supp";
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    const std::string window = "QUORLIN_HEADLESS=0 DISPLAY=:9999 SDL_VIDEODRIVER=dummy LSAN_OPTIONS=suppressions=" +
                               suppressions + " ";
    std::string err;
    EXPECT_EQ(0, runQuorlin("--frames 10", &err, window + "SDL_AUDIODRIVER=dummy")) << err;
    EXPECT_EQ(std::string::npos, err.find("no sound card")) << err;
    EXPECT_EQ(0, runQuorlin("--frames 10", &err, window + "SDL_AUDIODRIVER=no-such-driver")) << err;
    EXPECT_NE(std::string::npos, err.find("no sound card, playing to nothing")) << err;
}

} // namespace
