// The host side of the console services: one configuration, filled from the program's command
// line (or, for tests, the environment), and the few controls the host adds (quit requests,
// report and panic hooks, frame dumps).
//
// Everything here is plain data or C-style code that never calls operator new: the platform
// can start inside the program's first allocation, before main.
#pragma once
#include "sdk/types.h"

namespace sdkhost {

enum class Clock { Default, Virtual, Real };

struct Config {
    char discDir[1024];         // the disc folder ("" : none)
    char storageDir[1024];      // internal storage folder ("" : $XDG_DATA_HOME/quorlin)
    char nandErrorScript[1024]; // injected internal storage results ("" : none), see nand.h
    char dumpFramesDir[1024];   // each presented frame written there as a PNG ("" : none)
    long dumpFramesAt[64];      // only these frames written there (numbered from 1 as presented)
    int dumpFramesAtCount;      //   of them in use; 0: every frame
    char inputScript[1024];     // the first remote's input script ("" : the mouse and keyboard)
    char recordInput[1024];     // what the first remote did, written there as a script ("" : none)
    char audioDumpFile[1024];   // the sound written to a WAV file, 16-bit stereo 32 kHz ("" : none)
    char discFaultScript[1024]; // injected drive status sequence ("" : none)
    bool headless;              // never open a window
    Clock clock;                // Default: virtual when headless, real with a window
    long frameBudget;           // frames to present before the host asks to quit (0: no limit)
    u32 tvFormat;               // VI_NTSC, VI_PAL, VI_MPAL or VI_EURGB60
    u8 language;                // SC_LANG_*
    u8 aspectRatio;             // SC_ASPECT_RATIO_*
    u8 soundMode;               // SC_SOUND_MODE_*
    u8 sensorBarPosition;       // WPAD_SENSOR_BAR_BOTTOM or WPAD_SENSOR_BAR_TOP
    u32 mem1Bytes;              // arena sizes
    u32 mem2Bytes;
    // A program restarted by OSRestart goes on as one run with the runs before it: its frames
    // shown and retraces count on from theirs, and the recording, the audio dump and the
    // program's own dumps and log are added to, not started again.
    bool restarted;             // the environment held a restart's note left for this process
    long restartFrames;         // frames the runs before showed
    long restartRetraces;       // retraces they passed: the input script's frame at the start
};

// The one configuration. On first use it takes its defaults and then the QUORLIN_* variables
// of the environment (QUORLIN_DISC, QUORLIN_DISC_FAULTS, QUORLIN_HEADLESS, QUORLIN_MEM1_MIB,
// QUORLIN_MEM2_MIB, QUORLIN_TV_FORMAT, QUORLIN_DUMP_FRAMES, QUORLIN_FRAMES, QUORLIN_INPUT,
// QUORLIN_DUMP_AUDIO, QUORLIN_SOUND_MODE, QUORLIN_NAND, QUORLIN_NAND_ERRORS, and the restart's
// note, QUORLIN_RESTART_FRAMES and QUORLIN_RESTART_RETRACES, which OSRestart sets for the
// program it starts again: "PID:N", taken only when PID is this process, which a restart keeps,
// and cleared from the environment once read). Change it before the platform starts; the arena
// sizes are fixed once the arenas exist, the audio dump file once the sound has started.
// A variable set to a value its setting does not take (see Setting) is refused: the setting
// keeps its default and configError says so; an empty variable counts as unset.
Config& config();

// The numbered settings, checked the same way whether they come from the command line or the
// environment.
enum class Setting {
    Frames,     // frames to present: 1 to 100000000
    SoundMode,  // SC_SOUND_MODE_MONO, _STEREO or _SURROUND
    TvFormat,   // VI_NTSC, VI_PAL, VI_MPAL or VI_EURGB60
    Mem1MiB,    // arena sizes in MiB: 4 to 1024. Start-up carves the graphics FIFO and two
    Mem2MiB,    //   frame buffers (about 1.5 MiB) out of the first and leaves the rest as its heap
    RestartFrames,    // a restart's note (the N of "PID:N"): 0 to 10^12
    RestartRetraces,
};
// Sets the setting from its text. Answers false, leaving the configuration as it was, when the
// text is not a whole number the setting takes (see readNumber).
bool setSetting(Setting setting, const char* text);
// Reads the number written in the length characters at text: plain decimal digits, with no
// sign and no spaces, from lo to hi. Answers false, leaving *value as it was, for anything
// else. Every number of the command line and the environment is read by it, so that one rule
// holds for all of them.
bool readNumber(const char* text, size_t length, long lo, long hi, long* value);
// What the setting takes, for messages ("0 (NTSC), 1 (PAL), 2 (MPAL) or 5 (PAL60)").
const char* settingWants(Setting setting);

// The first environment variable that was refused, as a message naming it and its value, or
// null. A program should not start with one: quorlin reports it, and the platform's start-up
// halts with it.
const char* configError();

// True when the program runs without a window: asked for, or no display is available.
bool headless();

// True once the clock in use is the virtual one (advanced only by VIWaitForRetrace): by
// default when headless, and when input is scripted or recorded, so that frames keep exact
// time and a recording replays to the same frames. In a window the frames are still paced by
// the real clock.
bool virtualClock();

// Whether a file can be written at path, without touching it: one that is there is not emptied,
// one that is not is not made. Answers 0, or the errno an open for writing would meet (EISDIR for
// a folder); the open that follows still reports what this misses.
int writeError(const char* path);

// Loads the input script the configuration names and checks that its input recording can be
// written, making and emptying nothing. Answers false with the reason (a script's error names its
// line) when either fails; the program then should not start.
bool checkInput(char* error, size_t errorSize);
// Checks as checkInput does when it has not been done, then opens the input recording (emptied,
// or added to after a restart) and plays the script. Answers false with the reason when either
// fails. Done at the first use of the remotes when the program has not done it.
bool startInput(char* error, size_t errorSize);

// Frames presented so far, the runs before a restart's included (frames shown while the display
// was blanked are not counted).
long presentedFrames();

// Polls the window's events and delivers the reset and power requests to the OS callbacks.
// Answers true when the host wants the program to end: the window was closed, SIGTERM or SIGINT
// arrived while no power callback was installed, or the frame budget is spent.
bool pumpEvents();

// Where OSReport's text goes: stderr by default; tests capture it.
typedef void (*ReportSink)(const char* text);
void setReportSink(ReportSink sink);

// Called by OSPanic after it has printed its message. The default aborts the program; a
// handler that returns is followed by abort as well.
typedef void (*PanicHandler)(const char* file, int line, const char* message);
void setPanicHandler(PanicHandler handler);

// Releases the window and the sound card and completes the audio dump; called at exit.
void shutdown();

} // namespace sdkhost
