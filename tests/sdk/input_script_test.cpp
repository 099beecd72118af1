// The input script: its errors, its timeline and its recording.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sdk/input_script.h"
#include "sdk/wpad.h"

using sdkhost::InputScript;
using sdkhost::RemoteState;

namespace {

struct Parsed {
    InputScript* script = nullptr;
    std::string error;
    explicit Parsed(const std::string& text) {
        char buf[512];
        script = sdkhost::inputScriptParse(text.data(), text.size(), "s.txt", buf, sizeof buf);
        error = buf;
    }
    ~Parsed() { sdkhost::inputScriptFree(script); }
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;
};

std::string show(const RemoteState& s) {
    char buf[64];
    snprintf(buf, sizeof buf, "{hold %#x at %d, %d%s}", (unsigned)s.hold, (int)s.x, (int)s.y, s.nowhere ? ", nowhere" : "");
    return buf;
}

TEST(InputScript, ErrorsNameTheLineAndWhatIsWrong) {
    struct Case {
        std::string text;
        const char* error;  // the start of the message, from the line number on
    };
    const Case cases[] = {
        {"wait 5\njump 3\n", "line 2: unknown command \"jump\""},
        {"wait\n", "line 1: wait wants a number of frames"},
        {"wait -1\n", "line 1: wait wants a number of frames"},
        {"wait 100000001\n", "line 1: wait wants a number of frames"},
        {"wait 12x\n", "line 1: wait wants a number of frames"},
        {"wait 1 2\n", "line 1: wait wants a number of frames"},
        {"point 640 0\n", "line 1: point wants a pixel"},
        {"point 0 480\n", "line 1: point wants a pixel"},
        {"point 1\n", "line 1: point wants X Y"},
        {"point somewhere\n", "line 1: point wants X Y, or nowhere"},
        {"point nowhere now\n", "line 1: point nowhere wants nothing after it"},
        {"point NOWHERE 1\n", "line 1: point nowhere wants nothing after it"},
        {"reset 5\n", "line 1: reset wants nothing after it"},
        {"click 5\n", "line 1: click wants X Y"},
        {"drag 0 0 10 10\n", "line 1: drag wants X1 Y1 X2 Y2 N"},
        {"drag 0 0 10 10 0\n", "line 1: drag wants a number of frames"},
        {"drag 0 0 10 999 5\n", "line 1: drag wants a pixel"},
        {"press X\n", "line 1: press wants one button"},
        {"release\n", "line 1: release wants one button"},
        {"press A B\n", "line 1: press wants one button"},
        // Nothing could see these presses.
        {"press A\nrelease a\n", "line 2: A is released in the same frame as it was pressed on line 1"},
        {"press HOME\nwait 1\nrelease HOME\n\npress home\n",
         "line 5: HOME is pressed in the same frame as it was released on line 3"},
        {"press A\nwait 9\nclick 1 1\n", "line 3: click while A is held (pressed on line 1)"},
        {"click 1 1\nwait 3\npress a\ndrag 0 0 1 1 2\n", "line 4: drag while A is held (pressed on line 3)"},
        {"press A\nwait 2\nrelease A\nclick 1 1\n", "line 4: A is pressed in the same frame as it was released on line 3"},
        // Comments, blank lines, tabs and CRLF line ends are fine; the count goes on through them.
        {"# start\r\n\n \t\nwait 1\r\npoint 1 1 # there\nbogus\n", "line 6: unknown command \"bogus\""},
        {"wait 1\n" + std::string(300, ' ') + "wait 1\n", "line 2: the line is longer than 255 characters"},
        {std::string("wait 1\nwait\0 1\n", 15), "line 2: a NUL byte"},
        {"wait 1\nw\x01\x7f" "t 1\n", "line 2: unknown command \"w??t\""},
        {"wait 100000000\nwait 100000000\nwait 100000000\nwait 100000000\nwait 100000000\n"
         "wait 100000000\nwait 100000000\nwait 100000000\nwait 100000000\nwait 100000000\nwait 1\n",
         "line 11: the script runs past frame 1000000000"},
    };
    for (const Case& c : cases) {
        Parsed p(c.text);
        EXPECT_EQ(p.script, nullptr) << c.text;
        EXPECT_EQ(p.error.rfind(std::string("s.txt ") + c.error, 0), 0u) << c.text << "\n-> " << p.error;
    }
}

TEST(InputScript, EachLineTakesEffectAtItsFrame) {
    Parsed p("wait 2\n"
             "point 10 20\n"          // frame 2
             "PRESS b\n"
             "wait 1\n"
             "release B\n"            // frame 3
             "click 100 200\n"        // A down in 3, up in 4
             "drag 0 0 9 4 3\n"       // A down in 5 at (0, 0), moving through 6 and 7, at (9, 4) in 8, up in 9
             "press UP\n"             // frame 10
             "wait 1\n"
             "point nowhere\n"        // frame 11: off the screen, UP still held
             "wait 5\n");
    ASSERT_NE(p.script, nullptr) << p.error;
    const u32 A = WPAD_BUTTON_A, B = WPAD_BUTTON_B, UP = WPAD_BUTTON_UP;
    const RemoteState nowhere = sdkhost::kRemoteAtRest;  // before the first point
    const RemoteState expected[] = {
        nowhere,       nowhere,       {B, 10, 20}, {A, 100, 200}, {0, 100, 200}, {A, 0, 0},
        {A, 3, 1},     {A, 6, 3},     {A, 9, 4},   {0, 9, 4},     {UP, 9, 4},    {UP, 0, 0, true},
    };
    const size_t n = sizeof expected / sizeof expected[0];
    for (size_t f = 0; f < n; ++f)
        EXPECT_EQ(sdkhost::inputScriptStateAt(p.script, f), expected[f]) << "frame " << f << ": "
                                                                         << show(sdkhost::inputScriptStateAt(p.script, f));
    EXPECT_EQ(sdkhost::inputScriptStateAt(p.script, 1000000), expected[n - 1]) << "the script's last state stays";
    EXPECT_EQ(sdkhost::inputScriptEnd(p.script), 11u);
    // Going back in time replays from the start.
    EXPECT_EQ(sdkhost::inputScriptStateAt(p.script, 6), expected[6]);
    EXPECT_EQ(sdkhost::inputScriptStateAt(p.script, 3), expected[3]);
}

// A reset changes nothing of the remote's state, falls on its frame, and counts in the script's
// end as its last line.
TEST(InputScript, AResetFallsOnItsFrameAndChangesNoState) {
    Parsed p("wait 3\nreset\npoint 5 6\npress B\nwait 2\nRESET\nrelease B\nreset\nwait 4\nreset\n");
    Parsed q("wait 3\npoint 5 6\npress B\nwait 2\nrelease B\nwait 4\n");  // the same without its resets
    ASSERT_NE(p.script, nullptr) << p.error;
    ASSERT_NE(q.script, nullptr) << q.error;
    std::string resetFrames;
    for (u64 f = 0; f <= 12; ++f) {
        EXPECT_EQ(sdkhost::inputScriptStateAt(p.script, f), sdkhost::inputScriptStateAt(q.script, f)) << "frame " << f;
        if (sdkhost::inputScriptResets(p.script, f, f)) resetFrames += std::to_string(f) + " ";
    }
    EXPECT_EQ("3 5 9 ", resetFrames);
    EXPECT_TRUE(sdkhost::inputScriptResets(p.script, 0, 1000));
    EXPECT_TRUE(sdkhost::inputScriptResets(p.script, 4, 5));
    EXPECT_FALSE(sdkhost::inputScriptResets(p.script, 6, 8));
    EXPECT_FALSE(sdkhost::inputScriptResets(p.script, 10, 1000000000));
    EXPECT_FALSE(sdkhost::inputScriptResets(q.script, 0, 1000000000));
    EXPECT_EQ(9u, sdkhost::inputScriptEnd(p.script));
}

TEST(InputScript, DragsRoundToTheNearestPixelInEitherDirection) {
    Parsed p("drag 639 0 0 479 4\n");
    ASSERT_NE(p.script, nullptr) << p.error;
    // A quarter of the way from 639 to 0 is 479.25, from 0 to 479 it is 119.75; halves go on
    // towards the end.
    const RemoteState expected[] = {{WPAD_BUTTON_A, 639, 0},   {WPAD_BUTTON_A, 479, 120}, {WPAD_BUTTON_A, 319, 240},
                                    {WPAD_BUTTON_A, 160, 359}, {WPAD_BUTTON_A, 0, 479},   {0, 0, 479}};
    for (u64 f = 0; f < 6; ++f) EXPECT_EQ(sdkhost::inputScriptStateAt(p.script, f), expected[f]) << "frame " << f;
}

// Records states frame by frame into text, as the host does for --record-input.
std::string record(const std::vector<std::pair<u64, RemoteState>>& frames) {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    sdkhost::InputRecorder recorder;
    sdkhost::inputRecordStart(&recorder, out);
    for (const auto& [frame, state] : frames) sdkhost::inputRecordFrame(&recorder, frame, state);
    sdkhost::inputRecordEnd(&recorder, 99);
    fclose(out);
    std::string result(text, size);
    free(text);
    return result;
}

// A restless remote: buttons change almost every frame, taps last a single frame, the pointer
// jumps, and some frames are never read (the recorder is not called for them).
std::vector<std::pair<u64, RemoteState>> restless(u64 frames) {
    std::vector<std::pair<u64, RemoteState>> read;
    const u32 buttons[] = {WPAD_BUTTON_A, WPAD_BUTTON_B, WPAD_BUTTON_HOME, WPAD_BUTTON_PLUS, WPAD_BUTTON_MINUS,
                           WPAD_BUTTON_1, WPAD_BUTTON_2, WPAD_BUTTON_UP,   WPAD_BUTTON_DOWN, WPAD_BUTTON_LEFT,
                           WPAD_BUTTON_RIGHT};
    u32 seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    RemoteState state = sdkhost::kRemoteAtRest;
    for (u64 f = 0; f < frames; ++f) {
        if (next() % 4 == 0) continue;
        if (next() % 3 == 0) state.hold ^= buttons[next() % 11];
        if (next() % 2 == 0) state = RemoteState{state.hold, (s32)(next() % 640), (s32)(next() % 480)};
        else if (next() % 16 == 0) state = RemoteState{state.hold, (s32)(next() % 640), 0, true};  // off the screen
        read.push_back({f, state});
    }
    return read;
}

TEST(InputScript, ARecordingReplaysEveryFrameItRecorded) {
    const std::vector<std::pair<u64, RemoteState>> frames = restless(3000);
    std::string text = record(frames);
    Parsed p(text);
    ASSERT_NE(p.script, nullptr) << p.error;
    for (const auto& [frame, expected] : frames) {
        ASSERT_EQ(sdkhost::inputScriptStateAt(p.script, frame), expected) << "frame " << frame;
    }

    // Recording a script's own states gives the same text back: the form is settled.
    std::vector<std::pair<u64, RemoteState>> replayed;
    for (u64 f = 0; f < 3000; ++f) replayed.push_back({f, sdkhost::inputScriptStateAt(p.script, f)});
    EXPECT_EQ(record(replayed), text);
}

// A program restarted in place goes on with the recording the one before it paused, knowing
// nothing of what that one left: every frame either read plays back. The restarts come after
// a one-frame tap, on a frame with nothing changed, and where the next program reads its first
// frame at once or only later. Every other one follows a press of RESET (Ctrl+R) in the last
// frame read, which plays back in its frame; the others, the home-button menu's Reset, are no
// press of the button.
TEST(InputScript, ARecordingGoesOnAcrossRestarts) {
    const std::vector<std::pair<u64, RemoteState>> frames = restless(3000);
    std::vector<u64> restarts;  // the first frame of each program after the first
    for (size_t i = 1; i < frames.size() && restarts.size() < 6; ++i) {
        const bool tapped = (frames[i - 1].second.hold ^ frames[i].second.hold) != 0 && i % 7 == 0;
        const bool still = frames[i - 1].second == frames[i].second && i % 5 == 0;
        if (!tapped && !still) continue;
        // Once on the very frame read next, once a few frames before it.
        const u64 first = restarts.size() % 2 ? frames[i].first : frames[i - 1].first + 1;
        if (restarts.empty() || first > restarts.back() + 300) restarts.push_back(first);
    }
    ASSERT_EQ(6u, restarts.size());

    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    sdkhost::InputRecorder recorder;
    sdkhost::inputRecordStart(&recorder, out);
    size_t next = 0;
    u64 lastRead = 0;
    std::vector<u64> pressed;
    for (const auto& [frame, state] : frames) {
        if (next < restarts.size() && frame >= restarts[next]) {
            if (next % 2 == 0) {
                sdkhost::inputRecordReset(&recorder, lastRead);
                pressed.push_back(lastRead);
            }
            sdkhost::inputRecordPause(&recorder, restarts[next]);
            recorder = sdkhost::InputRecorder{};
            sdkhost::inputRecordResume(&recorder, out, restarts[next++]);
        }
        sdkhost::inputRecordFrame(&recorder, frame, state);
        lastRead = frame;
    }
    sdkhost::inputRecordEnd(&recorder, 99);
    fclose(out);
    const std::string recording(text, size);
    free(text);

    Parsed p(recording);
    ASSERT_NE(p.script, nullptr) << p.error;
    for (const auto& [frame, expected] : frames)
        ASSERT_EQ(sdkhost::inputScriptStateAt(p.script, frame), expected) << "frame " << frame;
    ASSERT_EQ(3u, pressed.size());
    for (u64 frame = 0; frame <= frames.back().first; ++frame) {
        const bool wanted = std::find(pressed.begin(), pressed.end(), frame) != pressed.end();
        EXPECT_EQ(wanted, sdkhost::inputScriptResets(p.script, frame, frame)) << "frame " << frame;
    }
}

// Records the frames of a session whose program is restarted (RESET) before each frame listed in
// resets, as the host does: paused by one program, resumed by the next.
std::string recordAcrossResets(const std::vector<RemoteState>& frames, const std::vector<u64>& resets) {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    sdkhost::InputRecorder recorder;
    sdkhost::inputRecordStart(&recorder, out);
    for (u64 f = 0; f < frames.size(); ++f) {
        if (std::find(resets.begin(), resets.end(), f) != resets.end()) {
            sdkhost::inputRecordPause(&recorder, f);
            recorder = sdkhost::InputRecorder{};
            sdkhost::inputRecordResume(&recorder, out, f);
        }
        sdkhost::inputRecordFrame(&recorder, f, frames[f]);
    }
    sdkhost::inputRecordEnd(&recorder, (long)frames.size());
    fclose(out);
    std::string result(text, size);
    free(text);
    return result;
}

// Where the pointer is nowhere the replay points nowhere too: before the first point, after a
// RESET in a window (the new program has not seen the mouse yet, wherever the pointer was
// before), and when a script takes it off the screen. The first point is written whatever its
// pixel, the pixel a remote at rest is given included.
TEST(InputScript, ARecordingReplaysThePointerNowhereWhereItWasNowhere) {
    const u32 A = WPAD_BUTTON_A;
    const RemoteState nowhere = sdkhost::kRemoteAtRest, there = {0, 100, 50}, middle = {0, 320, 240};
    const RemoteState held = {A, 100, 50}, heldNowhere = {A, 0, 0, true};
    const struct {
        const char* what;
        std::vector<RemoteState> frames;
        std::vector<u64> resets;
    } sessions[] = {
        {"nowhere, (100, 50), a RESET, nowhere", {nowhere, nowhere, there, there, nowhere, nowhere, there, there}, {4}},
        {"the middle from the first frame on, across a RESET", {middle, middle, middle, nowhere, middle}, {2}},
        {"off the screen and back with A held", {held, heldNowhere, heldNowhere, held, there}, {}},
    };
    for (const auto& session : sessions) {
        SCOPED_TRACE(session.what);
        const std::string text = recordAcrossResets(session.frames, session.resets);
        Parsed p(text);
        ASSERT_NE(p.script, nullptr) << p.error << "\n" << text;
        for (u64 f = 0; f < session.frames.size(); ++f)
            EXPECT_EQ(sdkhost::inputScriptStateAt(p.script, f), session.frames[f])
                << "frame " << f << ": " << show(sdkhost::inputScriptStateAt(p.script, f)) << "\n" << text;
    }
}

// A remote left alone for longer than one wait may say (100000000 frames, about 19 days) is
// written as several waits, so that the recording still reads.
TEST(InputScript, ALongIdleRecordsAsWaitsTheReaderTakes) {
    const RemoteState pressed = {WPAD_BUTTON_A, 10, 20}, released = {0, 10, 20};
    const std::vector<std::pair<u64, RemoteState>> frames = {
        {0, pressed}, {1, released}, {250000003, pressed}, {250000004, released}, {350000004, pressed}};
    std::string text = record(frames);
    Parsed p(text);
    ASSERT_NE(p.script, nullptr) << p.error;
    for (const auto& [frame, expected] : frames) {
        EXPECT_EQ(sdkhost::inputScriptStateAt(p.script, frame), expected) << "frame " << frame;
        if (frame == 0) continue;
        EXPECT_EQ(sdkhost::inputScriptStateAt(p.script, frame - 1).hold, expected.hold ^ WPAD_BUTTON_A) << frame;
    }
}

TEST(InputScript, FilesAreReadWholeOrRefusedByName) {
    char error[512];
    EXPECT_EQ(sdkhost::inputScriptLoad("/nonexistent/script.txt", error, sizeof error), nullptr);
    EXPECT_NE(std::string(error).find("/nonexistent/script.txt"), std::string::npos) << error;
    EXPECT_EQ(sdkhost::inputScriptLoad("/tmp", error, sizeof error), nullptr) << "a folder";
    EXPECT_NE(std::string(error).find("not a file"), std::string::npos) << error;

    char path[] = "/tmp/quorlin-script-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const char text[] = "wait 3\nclick 1 2\nwait 1\npoint 5 5 5\n";
    ASSERT_EQ(write(fd, text, sizeof text - 1), (ssize_t)(sizeof text - 1));
    close(fd);
    EXPECT_EQ(sdkhost::inputScriptLoad(path, error, sizeof error), nullptr);
    EXPECT_EQ(std::string(error), std::string(path) + " line 4: point wants X Y, or nowhere");
    unlink(path);
}

} // namespace
