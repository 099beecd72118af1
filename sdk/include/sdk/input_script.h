// The input script: what the first remote does, frame by frame, in lines a person can write by
// hand for a whole game. `quorlin --input FILE` (or QUORLIN_INPUT) plays one on channel 0 in
// place of the mouse and keyboard; `--record-input FILE` writes one of whatever channel 0 did.
//
//     # a comment                 to the end of the line; blank lines are ignored
//     wait N                      let N frames pass (0 to 100000000)
//     point X Y                   put the pointer on pixel X, Y of the 640x480 screen
//                                 (X 0 to 639, Y 0 to 479; 0 0 is the top-left pixel)
//     point nowhere               take the pointer off the screen: it is on no pixel, as a
//                                 remote pointed away (or a window's mouse away from it)
//     press BUTTON                hold a button down
//     release BUTTON              let it go
//     click X Y                   point X Y, press A, wait 1, release A, wait 1
//     drag X1 Y1 X2 Y2 N          point X1 Y1 and press A; move to X2 Y2 over N frames (1 to
//                                 100000) with A held; wait 1, release A, wait 1
//     reset                       press the console's RESET button (Ctrl+R in a window): the
//                                 program starts again, and the script goes on in it
//
// BUTTON is one of A, B, HOME, PLUS, MINUS, 1, 2, UP, DOWN, LEFT, RIGHT (any case). Words are
// separated by spaces or tabs; numbers are whole decimal numbers. A line holds at most 255
// characters, a file at most 64 MiB, and time may not run past frame 1000000000.
//
// Time. A frame is one display retrace; frame 0 is the start of the program (of the first one,
// when OSRestart has run it again: the script and the recording go on across a restart; a
// script given to setInputScript starts at the frame it is installed). Lines take effect in order at the
// current frame and only `wait` moves time on. The remote's state in a frame is what the lines
// up to that frame leave, so
//     wait 60
//     click 320 240
//     click 330 240
// holds A on pixel (320, 240) during frame 60, releases it in frame 61, holds it on (330, 240)
// in frame 62 and releases it in frame 63. In a drag that starts at frame t the pointer is
// k/N of the way (rounded to the nearest pixel) in frame t + k, and A comes up in frame
// t + N + 1. Before its first `point` (or `click`, `drag`) the pointer is on no part of the
// screen, as a remote not yet pointed at it, and so it is after `point nowhere` until the next;
// after its last line the remote stays as the script left it.
//
// A reset is no state of the remote: the host carries it out between frames, where it looks for
// the console's buttons, at the first look at or after its frame (the RESET button is only
// heard while the program listens for it, as the console's is). The restarted program goes on
// with the script from its own first frame, past the reset that started it.
//
// Errors name the line: anything but the lines above, a number out of range, a click or drag
// while A is already held, and a button pressed and released (or released and pressed again)
// within one frame, since nothing could see that press.
#pragma once
#include <stdio.h>

#include "sdk/types.h"

namespace sdkhost {

// Channel 0 in one frame: the buttons held and the pixel the pointer is on.
struct RemoteState {
    u32 hold;             // WPAD_BUTTON_*
    s32 x, y;             // 0-639, 0-479
    bool nowhere = false; // the pointer is on no pixel anyone knows of (x, y say nothing): before
                          // a script first points or after `point nowhere`, or in a window while
                          // the mouse is not over it (not yet seen there, or gone from it)
    // Two states that point nowhere are the same whatever their x, y.
    bool operator==(const RemoteState& o) const {
        return hold == o.hold && nowhere == o.nowhere && (nowhere || (x == o.x && y == o.y));
    }
    bool operator!=(const RemoteState& o) const { return !(*this == o); }
};

// Nothing held, the pointer nowhere yet: the remote before anything happens.
constexpr RemoteState kRemoteAtRest = {0, 320, 240, true};

constexpr size_t kInputScriptMaxBytes = 64u << 20;
constexpr u64 kInputScriptMaxFrame = 1000000000;

struct InputScript;

// Parses size bytes of text. Answers the script, or null with the reason in error, written as
// "NAME line N: what is wrong" (name says where the text came from).
InputScript* inputScriptParse(const char* text, size_t size, const char* name, char* error, size_t errorSize);
// Reads and parses a file; errors as above, or naming the file when it cannot be read.
InputScript* inputScriptLoad(const char* path, char* error, size_t errorSize);
void inputScriptFree(InputScript* script);

// The state in a frame counted from the script's start. Asking for frames in increasing order
// costs only the lines in between; an earlier frame replays the script from its start.
RemoteState inputScriptStateAt(InputScript* script, u64 frame);
// The first frame after which the script does nothing more (no change of state, no reset).
u64 inputScriptEnd(const InputScript* script);
// Whether a reset line falls on a frame from `from` to `to`, both counted.
bool inputScriptResets(const InputScript* script, u64 from, u64 to);

// Writes channel 0's states as a script, one call per frame read: only the changes are written,
// each after the wait that brings time to its frame, a pointer that goes off the screen as
// `point nowhere`, a press of the RESET button as `reset`. Playing the result gives the same
// state in every frame that was written, and the resets at their frames.
struct InputRecorder {
    FILE* out;
    u64 now;           // the frame the written lines have reached
    RemoteState last;  // the state they leave
    bool restate;      // the next frame is written whole: what the lines leave is not known
};
void inputRecordStart(InputRecorder* recorder, FILE* out);
// frame: increasing from call to call, here and in inputRecordReset.
void inputRecordFrame(InputRecorder* recorder, u64 frame, const RemoteState& state);
// The RESET button was pressed in frame (and carried out: the program is about to start again).
void inputRecordReset(InputRecorder* recorder, u64 frame);
// Closes the recording with a comment on its length (frames shown) and flushes it.
void inputRecordEnd(InputRecorder* recorder, long framesShown);
// A recording that another program goes on with (the program restarts): the lines are brought
// up to frame, where the next program's frames begin, and flushed; the recording is not closed.
void inputRecordPause(InputRecorder* recorder, u64 frame);
// Goes on with a paused recording, out opened for appending, from frame. The first frame written
// states the pointer (where it is on the screen, or that it is nowhere, as a program that has not
// yet seen the window's mouse) and every button, so that the recording plays right without this
// program knowing what the lines before it left.
void inputRecordResume(InputRecorder* recorder, FILE* out, u64 frame);

// Tests: plays the script in text on channel 0 from the current frame on, in place of the
// configured input; null or "" gives channel 0 back to the mouse and keyboard (idle without a
// window). A script that does not parse changes nothing and answers false with the reason.
bool setInputScript(const char* text, char* error, size_t errorSize);

} // namespace sdkhost
