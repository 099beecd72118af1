// The quorlin program with scripted input: a bad script stops it before it starts, and a
// recorded session replays to the same input and the same frames.
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/input_script.h"
#include "run_quorlin.h"
#include "temp_dir.h"

namespace {

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A bad script, or a recording that cannot be written, stops the program before it starts or
// makes anything: no storage folder, no frames' folder.
TEST(QuorlinInput, ABadScriptStopsTheProgramBeforeItStarts) {
    TempDir dir;
    std::string bad = dir / "bad.txt";
    writeFile(bad, "# a game\nwait 10\nclick 320 240\npress START\n");
    struct Case {
        std::string args, env, message;
    };
    const Case cases[] = {
        {"--input " + bad, "", bad + " line 4: press wants one button"},
        {"", "QUORLIN_INPUT=" + bad, bad + " line 4: press wants one button"},
        {"--input " + dir / "missing.txt", "", "cannot read the input script " + dir / "missing.txt"},
        {"--record-input " + dir / "no/such/folder.txt", "", "cannot write the input recording"},
    };
    for (const Case& c : cases) {
        const std::string frames = dir / "frames", nand = dir / "nand";
        std::string err;
        int status = runQuorlin("--headless --disc " QUORLIN_SAMPLE_DISC " --frames 5 --dump-frames " + frames + " --nand " +
                                    nand + " " + c.args,
                                &err, c.env);
        EXPECT_EQ(status, 2) << c.args << c.env;
        EXPECT_NE(err.find("quorlin: " + c.message), std::string::npos) << err;
        EXPECT_EQ(err.find("Init KPAD"), std::string::npos) << "the input system started: " << err;
        EXPECT_NE(0, access(frames.c_str(), F_OK)) << "the frames' folder was made: " << c.args << c.env;
        EXPECT_NE(0, access(nand.c_str(), F_OK)) << "the storage folder was made: " << c.args << c.env;
    }
}

// A recording already there is emptied only once nothing else can stop the program: a frames'
// folder refused after the input was checked leaves it as it was.
TEST(QuorlinInput, ARecordingIsNotEmptiedByAProgramRefusedAfterItsInputIsChecked) {
    TempDir dir;
    const std::string file = dir / "file", recording = dir / "recording.txt", kept = "# a session kept\nwait 5\n";
    writeFile(file, "");
    writeFile(recording, kept);
    std::string err;
    EXPECT_EQ(1, runQuorlin("--headless --disc " QUORLIN_SAMPLE_DISC " --frames 5 --nand " + dir / "nand" +
                                " --record-input " + recording + " --dump-frames " + file + "/frames",
                            &err))
        << err;
    EXPECT_NE(err.find("cannot make " + file + "/frames: Not a directory"), std::string::npos) << err;
    std::ifstream in(recording, std::ios::binary);
    EXPECT_EQ(kept, std::string(std::istreambuf_iterator<char>(in), {}));
}

TEST(QuorlinInput, ARecordedSessionReplaysToTheSameInputAndFrames) {
    TempDir dir;
    // The game reads the remote once its main loop runs, a few frames after the start.
    const std::string played = "wait 10\n"
                               "click 100 100\n"
                               "drag 10 20 300 200 6\n"
                               "press HOME\nwait 2\nrelease HOME\n"
                               "point 639 479\npress B\npress UP\nwait 1\nrelease B\nwait 3\nrelease UP\n"
                               "click 0 0\n";
    writeFile(dir / "played.txt", played);
    const int frames = 40;
    const std::string common = "--headless --disc " QUORLIN_SAMPLE_DISC " --frames " + std::to_string(frames);

    std::string err;
    ASSERT_EQ(runQuorlin(common + " --input " + dir / "played.txt" + " --record-input " + dir / "first.txt" +
                             " --dump-frames " + dir / "first",
                         &err),
              0)
        << err;
    ASSERT_EQ(runQuorlin(common + " --input " + dir / "first.txt" + " --record-input " + dir / "second.txt" +
                             " --dump-frames " + dir / "second",
                         &err),
              0)
        << err;

    // The game read the same remote in every frame of both runs ...
    std::string first = readFile(dir / "first.txt"), second = readFile(dir / "second.txt");
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("--frames 40"), std::string::npos) << first;
    // ... and what it read is what the hand-written script says, frame by frame.
    char error[256];
    sdkhost::InputScript* a = sdkhost::inputScriptParse(played.data(), played.size(), "played", error, sizeof error);
    sdkhost::InputScript* b = sdkhost::inputScriptParse(first.data(), first.size(), "first", error, sizeof error);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr) << error;
    ASSERT_LT(sdkhost::inputScriptEnd(a), (u64)frames);
    for (u64 f = 0; f < (u64)frames + 5; ++f)
        EXPECT_EQ(sdkhost::inputScriptStateAt(a, f), sdkhost::inputScriptStateAt(b, f)) << "frame " << f;
    sdkhost::inputScriptFree(a);
    sdkhost::inputScriptFree(b);

    std::vector<std::string> shown = framesIn(dir / "first");
    ASSERT_EQ(shown.size(), (size_t)frames);
    EXPECT_EQ(shown, framesIn(dir / "second"));
    for (const std::string& name : shown)
        EXPECT_TRUE(readFile(dir / "first/" + name) == readFile(dir / "second/" + name)) << name << " differs";
}

} // namespace
