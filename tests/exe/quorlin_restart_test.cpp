// RESET runs the program again in place, and a scripted, limited or recorded run goes on across
// it as one run: the input script from where it was, the frame budget counting on, the frames,
// the layout, the sound and the recording kept and added to. A SIGTERM that comes while the
// program restarts still ends the run in order.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "run_quorlin.h"
#include "sdk/input_script.h"
#include "temp_dir.h"

namespace {

// The title (kToTheTitle), then the home-button menu's Reset (row 240, right). The script starts
// with a wait, so that every change falls on a frame the program reads the remote in, and the
// recording must give back the script frame for frame.
const char* const kReset = "press HOME\nwait 2\nrelease HOME\nwait 60\npoint 520 240\nwait 2\nclick 520 240\nwait 300\n";
// The last logo skipped: the run's presses reached the end of the logos.
const char* const kLogosSkipped = "AdvanceState: 2 - curscreen 5";
const char* const kRestarting = "Disc recognised - OSRestart(1)";

std::string writeFile(const TempDir& dir, const char* name, const std::string& text) {
    const std::string path = dir / name;
    if (FILE* f = fopen(path.c_str(), "w")) {
        fputs(text.c_str(), f);
        fclose(f);
    }
    return path;
}

u32 le32(const std::string& bytes, size_t at) {
    u32 v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | (u8)bytes[at + (size_t)i];
    return v;
}

struct Script {
    sdkhost::InputScript* script = nullptr;
    std::string error;
    explicit Script(const std::string& path) {
        char buf[512];
        script = sdkhost::inputScriptLoad(path.c_str(), buf, sizeof buf);
        error = buf;
    }
    ~Script() { sdkhost::inputScriptFree(script); }
};

// The layout dump's frame numbers, in the order written.
std::vector<long> layoutFrames(const std::string& dump) {
    std::vector<long> frames;
    for (size_t at = dump.find("frame "); at != std::string::npos; at = dump.find("\nframe ", at + 1)) {
        const size_t number = dump.find("frame ", at) + 6;
        frames.push_back(atol(dump.c_str() + number));
    }
    return frames;
}

TEST(QuorlinRestart, AScriptedResetKeepsTheScriptsPlaceTheBudgetTheDumpsAndTheRecording) {
    constexpr long kBudget = 1300;  // the second run's title shows by then
    TempDir dir;
    const std::string input = writeFile(dir, "input.txt", std::string("wait 10\n") + kToTheTitle + kReset + kToTheTitle);
    QuorlinProcess quorlin({"--headless", "--disc", QUORLIN_SAMPLE_DISC, "--input", input, "--frames",
                            std::to_string(kBudget), "--dump-frames", dir / "frames", "--dump-layout", dir / "layout.txt",
                            "--dump-audio", dir / "sound.wav", "--record-input", dir / "recording.txt"});
    ASSERT_TRUE(quorlin.started());
    EXPECT_EQ(0, quorlin.wait()) << "the budget ends the run";
    const std::string err = quorlin.err();
    EXPECT_EQ("", faultIn(err)) << err;

    // One reset: the second run went on with the script, which skips its logos in turn.
    EXPECT_EQ(1, QuorlinProcess::occurrences(err, kRestarting));
    EXPECT_EQ(2, QuorlinProcess::occurrences(err, "Start-up 1: "));
    EXPECT_EQ(2, QuorlinProcess::occurrences(err, kLogosSkipped));

    // Both runs' frames, numbered on: as many as the budget, none written over.
    const std::vector<std::string> frames = framesIn(dir / "frames");
    ASSERT_EQ((size_t)kBudget, frames.size());
    EXPECT_EQ("frame_000001.png", frames.front());
    char last[32];
    snprintf(last, sizeof last, "frame_%06ld.png", kBudget);
    EXPECT_EQ(last, frames.back());

    // The layout: both runs' frames (the first run's main loop starts near frame 130, its reset
    // comes after 600), counting on, up to the budget.
    const std::vector<long> laid = layoutFrames(readFile(dir / "layout.txt"));
    ASSERT_FALSE(laid.empty());
    EXPECT_LT(laid.front(), 300);
    EXPECT_EQ(kBudget, laid.back());
    EXPECT_TRUE(std::is_sorted(laid.begin(), laid.end()) && std::adjacent_find(laid.begin(), laid.end()) == laid.end())
        << "the frame numbers go on across the reset";

    // The sound: one WAV, its header's sizes covering all of it, as long as the frames shown at
    // least (each frame one retrace or more of sound, 32000 pairs of 4 bytes a second).
    const std::string wav = readFile(dir / "sound.wav");
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(0, wav.compare(0, 4, "RIFF"));
    EXPECT_EQ(wav.size() - 8, le32(wav, 4));
    EXPECT_EQ(0, wav.compare(36, 4, "data"));
    EXPECT_EQ(wav.size() - 44, le32(wav, 40));
    EXPECT_GE((double)(wav.size() - 44), kBudget / 59.94 * 32000 * 4 - 384);

    // The recording: the script, frame for frame, over both runs, closed once with the budget.
    const std::string recording = readFile(dir / "recording.txt");
    EXPECT_EQ(1, QuorlinProcess::occurrences(recording, "# The session ended"));
    EXPECT_NE(std::string::npos, recording.find("# The session ended after " + std::to_string(kBudget) + " frames shown"))
        << recording;
    Script played(input), recorded(dir / "recording.txt");
    ASSERT_TRUE(played.script) << played.error;
    ASSERT_TRUE(recorded.script) << recorded.error << "\n" << recording;
    const u64 end = sdkhost::inputScriptEnd(played.script);
    EXPECT_GE(sdkhost::inputScriptEnd(recorded.script), end - 2) << recording;
    for (u64 frame = 0; frame <= end; ++frame) {
        const sdkhost::RemoteState want = sdkhost::inputScriptStateAt(played.script, frame);
        const sdkhost::RemoteState got = sdkhost::inputScriptStateAt(recorded.script, frame);
        if (want == got) continue;
        ADD_FAILURE() << "frame " << frame << ": the script holds " << want.hold << " at " << want.x << "," << want.y
                      << ", the recording " << got.hold << " at " << got.x << "," << got.y << "\n"
                      << recording;
        break;
    }
}

// A reset line (the window's Ctrl+R as a recording writes it) restarts the program as Ctrl+R does,
// and a recording of the run writes it again where it fell: replayed, the recording restarts the
// program in the same frame and shows the same frames, and records itself again.
TEST(QuorlinRestart, AResetLineRecordedReplaysToTheSameFrames) {
    constexpr int kFrames = 620;  // the reset comes on the title, near frame 470
    TempDir dir;
    const std::string played = writeFile(dir, "played.txt", std::string("wait 10\n") + kToTheTitle + "reset\n");
    // Every tenth frame is compared: enough to see the runs part, few enough to write quickly.
    std::string compared;
    for (int frame = 10; frame <= kFrames; frame += 10) compared += (compared.empty() ? "" : ",") + std::to_string(frame);
    const std::vector<std::string> common = {"--headless", "--disc", QUORLIN_SAMPLE_DISC, "--frames", std::to_string(kFrames),
                                             "--dump-frames-at", compared};
    struct Run {
        std::string input, recording, frames;
    };
    const Run runs[] = {{played, dir / "first.txt", dir / "first"}, {dir / "first.txt", dir / "second.txt", dir / "second"}};
    for (const Run& run : runs) {
        std::vector<std::string> args = common;
        args.insert(args.end(), {"--input", run.input, "--record-input", run.recording, "--dump-frames", run.frames});
        QuorlinProcess quorlin(args);
        ASSERT_TRUE(quorlin.started());
        EXPECT_EQ(0, quorlin.wait());
        const std::string err = quorlin.err();
        EXPECT_EQ("", faultIn(err)) << err;
        EXPECT_EQ(1, QuorlinProcess::occurrences(err, kRestarting)) << run.input << "\n" << err;
        EXPECT_EQ(2, QuorlinProcess::occurrences(err, "Start-up 1: ")) << run.input;
    }
    const std::string first = readFile(dir / "first.txt");
    EXPECT_EQ(1, QuorlinProcess::occurrences(first, "\nreset\n")) << first;
    EXPECT_EQ(first, readFile(dir / "second.txt"));
    const std::vector<std::string> shown = framesIn(dir / "first");
    ASSERT_EQ((size_t)kFrames / 10, shown.size());
    EXPECT_EQ(shown, framesIn(dir / "second"));
    for (const std::string& name : shown)
        ASSERT_TRUE(readFile(dir / "first/" + name) == readFile(dir / "second/" + name)) << name << " differs";
}

// A list of frames to dump names the whole run's frames, those after the reset included.
TEST(QuorlinRestart, DumpFramesAtTakesTheWholeRunsNumbers) {
    TempDir dir;
    const std::string input = writeFile(dir, "input.txt", std::string("wait 10\n") + kToTheTitle + kReset + kToTheTitle);
    QuorlinProcess quorlin({"--headless", "--disc", QUORLIN_SAMPLE_DISC, "--input", input, "--frames", "1200",
                            "--dump-frames", dir / "frames", "--dump-frames-at", "300,1000,1200"});
    ASSERT_TRUE(quorlin.started());
    EXPECT_EQ(0, quorlin.wait());
    const std::string err = quorlin.err();
    EXPECT_EQ("", faultIn(err)) << err;
    EXPECT_EQ(1, QuorlinProcess::occurrences(err, kRestarting)) << "one reset, between frames 300 and 1000";
    EXPECT_EQ(std::vector<std::string>({"frame_000300.png", "frame_001000.png", "frame_001200.png"}),
              framesIn(dir / "frames"));
}

// The note a reset leaves is taken only by the process that wrote it: one exported by hand, or
// left by another process, is ignored, and the run starts afresh (its frames from 1, its budget
// whole, its recording and layout written anew). One that names this process counts on from it.
TEST(QuorlinRestart, ARestartNoteFromAnotherProcessIsIgnored) {
    const struct {
        const char* frames;
        const char* retraces;
        long firstFrame;  // 0: refused
    } cases[] = {
        {"5000", "5000", 1},
        {"1:5000", "1:5000", 1},
        {"1:5000", "", 1},
        {"{pid}:5000", "1:5000", 1},
        {"{pid}:40", "{pid}:40", 41},
        {"{pid}:-1", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.frames) + " " + c.retraces);
        TempDir dir;
        const std::string recording = writeFile(dir, "recording.txt", "old recording\n");
        const std::string layout = writeFile(dir, "layout.txt", "old layout\n");
        QuorlinProcess quorlin({"--headless", "--disc", QUORLIN_SAMPLE_DISC, "--frames", "100", "--dump-frames", dir / "frames", "--record-input",
                                recording, "--dump-layout", layout},
                               {std::string("QUORLIN_RESTART_FRAMES=") + c.frames,
                                std::string("QUORLIN_RESTART_RETRACES=") + c.retraces});
        ASSERT_TRUE(quorlin.started());
        const int status = quorlin.wait();
        const std::string err = quorlin.err();
        EXPECT_EQ("", faultIn(err)) << err;
        const std::vector<std::string> frames = framesIn(dir / "frames");
        if (c.firstFrame == 0) {
            EXPECT_EQ(2, status);
            EXPECT_NE(std::string::npos, err.find("QUORLIN_RESTART_FRAMES wants 0 to 1000000000000: ")) << err;
            EXPECT_TRUE(frames.empty());
            continue;
        }
        EXPECT_EQ(0, status) << err;
        ASSERT_EQ((size_t)(101 - c.firstFrame), frames.size()) << "the budget counts on from the note";
        char first[32];
        snprintf(first, sizeof first, "frame_%06ld.png", c.firstFrame);
        EXPECT_EQ(first, frames.front());
        const bool fresh = c.firstFrame == 1;
        EXPECT_EQ(fresh, readFile(recording).rfind("# The first remote", 0) == 0) << readFile(recording);
        EXPECT_EQ(fresh, readFile(layout).rfind("old layout", 0) != 0) << "written anew or added to";
    }
}

// A reset hands on to the program it starts again no descriptor but the storage folder's hold:
// after several, the program holds one descriptor of each file it writes and of the folder, each
// closed on exec. In a window the log is one more such file.
TEST(QuorlinRestart, AfterResetsTheProgramHoldsOneDescriptorOfEachOfItsFiles) {
    constexpr int kResets = 5;
    TempDir dir;
    std::string script;
    for (int i = 0; i < kResets; ++i) script += "wait 60\nreset\n";
    const std::string input = writeFile(dir, "input.txt", script + "wait 100000\n");
    const std::string layout = dir / "layout.txt", recording = dir / "recording.txt", sound = dir / "sound.wav";
    QuorlinProcess quorlin({"--headless", "--disc", QUORLIN_SAMPLE_DISC, "--input", input, "--dump-layout", layout,
                            "--record-input", recording, "--dump-audio", sound});
    ASSERT_TRUE(quorlin.started());
    ASSERT_TRUE(quorlin.waitForText("Start-up 28: ")) << quorlin.err();
    EXPECT_EQ(kResets, QuorlinProcess::occurrences(quorlin.err(), kRestarting));
    for (const std::string& path : {layout, recording, sound, quorlin.dir() / "nand"}) {
        const std::vector<HeldDescriptor> held = descriptorsOn(quorlin.pid(), path);
        EXPECT_EQ(1u, held.size()) << path;
        for (const HeldDescriptor& d : held) EXPECT_TRUE(d.closedOnExec) << path << " at " << d.fd;
    }
    quorlin.signal(SIGTERM);
    EXPECT_EQ(0, quorlin.wait());

    // In a window played with the mouse and keyboard (the log echoed with --verbose to be waited on).
    QuorlinProcess windowed({"--disc", QUORLIN_SAMPLE_DISC, "--verbose"}, windowSettings(dir));
    ASSERT_TRUE(windowed.started());
    ASSERT_TRUE(windowed.waitForText("Start-up 1: ")) << "the log is open by then\n" << windowed.err();
    const std::vector<HeldDescriptor> log = descriptorsOn(windowed.pid(), windowed.dir() / "nand/quorlin.log");
    EXPECT_EQ(1u, log.size());
    for (const HeldDescriptor& d : log) EXPECT_TRUE(d.closedOnExec) << "the log at " << d.fd;
    // The window's program, still starting, is killed as the test ends.
}

// A note of the storage folder's hold set by hand with the program's own process id (a shell's
// exec keeps it) names a descriptor that is not the hold, here standard error: it is left open, so
// that the program's log still shows, and so does its refusal when the folder is another's.
TEST(QuorlinRestart, AStorageNoteSetByHandLeavesStandardErrorOpen) {
    const std::string byHand = "sh -c 'exec env QUORLIN_RESTART_NAND=$$:2 \"$0\" \"$@\"' " QUORLIN_EXE;
    const struct {
        const char* what;
        bool held;
        int status;
        const char* shown;
    } cases[] = {
        {"a free folder", false, 0, "Deinitialising audio"},
        {"a folder in use", true, 2, "as the storage folder: another program uses it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string nand = dir / "nand";
        ASSERT_EQ(0, mkdir(nand.c_str(), 0755));
        const int hold = c.held ? open(nand.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        if (c.held) {
            ASSERT_EQ(0, flock(hold, LOCK_EX | LOCK_NB));
        }
        std::string err;
        EXPECT_EQ(c.status, runQuorlin("--headless --disc " QUORLIN_SAMPLE_DISC " --frames 5 --nand " + nand, &err, "", byHand));
        if (hold >= 0) close(hold);
        EXPECT_NE(std::string::npos, err.find(c.shown)) << err;
    }
}

// The signal comes as the first run leaves: the run that starts next ends in order, however
// far the restart had got when it came.
TEST(QuorlinRestart, ASigtermDuringTheRestartEndsTheRunInOrder) {
    TempDir dir;
    const std::string input = writeFile(dir, "input.txt", std::string(kToTheTitle) + kReset);
    QuorlinProcess quorlin({"--headless", "--disc", QUORLIN_SAMPLE_DISC, "--input", input});
    ASSERT_TRUE(quorlin.started());
    ASSERT_TRUE(quorlin.waitForText(kRestarting));
    quorlin.signal(SIGTERM);
    EXPECT_EQ(0, quorlin.wait());
    const std::string err = quorlin.err();
    EXPECT_EQ("", faultIn(err)) << err;
    const size_t restart = err.find(kRestarting);
    ASSERT_NE(std::string::npos, restart);
    const size_t last = err.rfind("Start-up 1: ");
    ASSERT_NE(std::string::npos, last);
    EXPECT_GT(last, restart) << "the program started again\n" << err;
    EXPECT_NE(std::string::npos, err.find("Deinitialising audio", last)) << "the run that followed ended in order\n" << err;
}

// The storage folder stays the program's through a reset: the program started again takes up the
// hold its run before kept open through the restart, so that no other program can take the folder
// in between, however long the new program takes to start. Another program tries to take it all
// through the first run's reset and the second's start, and never does.
TEST(QuorlinRestart, AResetKeepsTheStorageFolderTheProgramsThroughTheRestart) {
    TempDir dir;
    const std::string input = writeFile(dir, "input.txt", std::string("wait 10\n") + kToTheTitle + kReset + kToTheTitle);
    QuorlinProcess quorlin({"--headless", "--disc", QUORLIN_SAMPLE_DISC, "--input", input, "--frames", "1300"});
    ASSERT_TRUE(quorlin.started());
    ASSERT_TRUE(quorlin.waitForText("Start-up 1: ")) << "the folder is taken before the start-up";
    const std::string storage = quorlin.dir() / "nand";
    std::atomic<bool> stop{false};
    long tries = 0, taken = 0;
    std::thread other([&] {
        while (!stop) {
            const int fd = open(storage.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) ++taken;
            if (fd >= 0) close(fd);
            ++tries;
        }
    });
    const bool restarted = quorlin.waitForText("Start-up 28: ", 2);
    stop = true;
    other.join();
    ASSERT_TRUE(restarted) << quorlin.err();
    EXPECT_EQ(0, taken) << "another program took the folder " << taken << " times of " << tries;
    EXPECT_GT(tries, 0);
    EXPECT_EQ(0, quorlin.wait()) << quorlin.err();
    const std::string err = quorlin.err();
    EXPECT_EQ(1, QuorlinProcess::occurrences(err, kRestarting)) << err;
    EXPECT_EQ(std::string::npos, err.find("as the storage folder")) << "the program refused itself\n" << err;
}

} // namespace
