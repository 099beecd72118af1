// The quorlin program with and without a sound card: it starts and ends in order either way,
// and headless its sound (silence, for now) goes to the WAV dump in step with the frames.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <sstream>
#include <string>

#include "run_quorlin.h"
#include "temp_dir.h"

namespace {

TEST(QuorlinSound, HeadlessTheDumpFollowsTheFrames) {
    TempDir dir;
    std::string wav = dir / "sound.wav", err;
    ASSERT_EQ(0, runQuorlin("--headless --disc " QUORLIN_SAMPLE_DISC " --frames 60 --dump-audio " + wav, &err)) << err;
    std::string bytes = readFile(wav);
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ("RIFF", bytes.substr(0, 4));
    // 60 retraces of 1/59.94 s: 333 whole blocks of 384 bytes (a few of them go by at start-up).
    size_t data = bytes.size() - 44;
    EXPECT_EQ(0u, data % 384);
    EXPECT_GE(data / 384, 330u);
    EXPECT_LE(data / 384, 340u);
    EXPECT_EQ(1, runQuorlin("--headless --disc " QUORLIN_SAMPLE_DISC " --frames 1 --dump-audio " + dir.path() +
                                "/no/such/dir/x.wav",
                            &err));
    EXPECT_NE(std::string::npos, err.find("cannot write")) << err;
}

// Not headless, with SDL's dummy display: the clock is real, and SDL's dummy sound driver stands
// in for a sound card that pulls the sound, an unknown driver, or the system's sound library
// asked for a device it does not have, for a machine with none. Without a card the program says
// so in its log, with the library's own complaints, and the terminal stays quiet unless
// --verbose echoes the log there. SDL's D-Bus connection keeps a block to the end, which the
// leak checker would count against us.
TEST(QuorlinSound, StartsWithASoundCardAndWithoutAndKeepsTheTerminalQuiet) {
    TempDir dir;
    const std::string window = inAWindow(dir);
    const std::string library = "SDL_AUDIODRIVER=alsa AUDIODEV=quorlin-no-such-device";
    const struct {
        std::string env;
        bool verbose;
        bool card;
        const char* complaint;  // the library's, in the log; null: none
    } cases[] = {
        {"SDL_AUDIODRIVER=dummy", false, true, nullptr},
        {"SDL_AUDIODRIVER=no-such-driver", false, false, nullptr},
        {library, false, false, "ALSA lib pcm.c"},
        {library, true, false, "ALSA lib pcm.c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env + (c.verbose ? " --verbose" : ""));
        TempDir run;
        std::string err;
        EXPECT_EQ(0, runQuorlin(std::string("--disc " QUORLIN_SAMPLE_DISC " --frames 10 --nand ") + run / "nand" +
                                    (c.verbose ? " --verbose" : ""),
                                &err,
                                window + c.env))
            << err;
        const std::string log = readFile(run / "nand/quorlin.log");
        EXPECT_EQ(!c.card, log.find("no sound card, playing to nothing") != std::string::npos) << log;
        if (c.complaint) {
            EXPECT_NE(std::string::npos, log.find(c.complaint)) << log;
        }
        for (const char* text : {"sound card", "ALSA"})
            EXPECT_EQ(c.verbose && !c.card, err.find(text) != std::string::npos) << text << "\n" << err;
    }
}

} // namespace
