// The home-button menu: the overlay the player gets with HOME. It is drawn with GX over the
// frozen game — the picture shown when it opened, dimmed, with a band of three buttons across
// it: Close, Console Menu and Reset. Each remote's pointer picks a button and A chooses it; B
// (when the data record allows it) and HOME close the menu. It fades in and out, and clicks
// through AX voices as the pointer moves onto a button and when one is chosen.
//
// Its use, while the game stands still:
//     HBMCreate(&info);                        once, with the data record below
//     HBMInit();                               each time the menu opens
//     HBMCreateSound(archive, size, mem, n);   its sounds (optional)
//     for each frame:
//         fill an HBMControllerData from the remotes (KPADRead);
//         if (HBMCalc(&controllers) >= 0) break;    the menu has finished closing
//         HBMUpdateSound(); HBMDraw(); show the frame
//     HBMGetSelectBtnNum() tells what was chosen;  HBMDeleteSound();
//
// HBMDraw sets the GX state it needs (viewport, scissor, projection, position matrix 0,
// culling, vertex description and format 0, colour channels, texture coordinates, combiner,
// blending, depth and alpha tests, texture maps 0 and 1) and leaves it so: the caller keeps and
// restores what it wants back (GXGetProjectionv, GXGetViewportv, GXGetScissor, GXGetCullMode
// and their setters).
//
// ---- Data files ------------------------------------------------------------------------------
// Every file is optional: a field left null (or of size 0) uses what is built in — labels in
// English, plain shapes, synthesized sounds. A file that does not follow its format below is
// refused whole with one OSReport line naming the file and the fault ("HBM: home.csv line 3:
// ..."), and the built-in data take its place; the menu works either way.
//
// "home.csv", the message table: UTF-8 text of at most 64 KiB; lines end in LF or CR LF; blank
// lines and lines starting with '#' are skipped. The first other line is the header: "id", then
// one column per language named by its code — ja en de fr es it nl zh-hans zh-hant ko, the
// console languages 0 to 9 (SCGetLanguage) — each at most once, in any order. Each later line is
// a key and its texts, one per column: close, menu and reset (the three buttons' labels) and
// notice (the line shown under the buttons when the message flag is set), each key at most
// once. Fields are separated by commas; a field in double quotes may hold commas, and "" for a
// quote. A line with more fields than the header, an unknown or repeated key, a control
// character, malformed UTF-8, or a text of more than 40 characters refuses the table. A missing
// field is an empty text. Each label is the console language's text when that is not empty, is
// written in letters the menu can draw (ASCII and the Latin-1 letters: accented vowels, ç, ñ,
// ß, æ, ø, ¡, ¿) and fits (on at most two lines, broken at a space); otherwise English's under
// the same conditions; otherwise the built-in English text.
//
// "config.txt", the configuration: text of at most 4 KiB, lines of "key = value" (blank lines
// and '#' comments skipped), each key at most once:
//     fade_frames   1 to 120: the fade in and out, in frames of 1/60 s (default 12)
//     volume        0 to 100: the level of the menu's sounds in percent (default 100)
// An unknown key, a value out of range or that is not a whole number refuses the file.
//
// "HomeButtonSe.arc" (the menu's sounds, given to HBMCreateSound) and "SpeakerSe.arc" (sounds
// for the remote's speaker; the host's remote has none, so they are only checked): a sound
// archive, big-endian, at most 1 MiB:
//     0   4   "QHSE"
//     4   2   version, 1
//     6   2   number of sounds n, 1 to 4
//     8   12n the sounds, each: u16 event (HBM_SOUND_*), u16 sample rate in Hz (8000 to 48000),
//             u32 offset of its samples from the start of the file (even), u32 sample count
//             (1 to 48000)
//     then the samples: mono 16-bit PCM, big-endian.
// Every sound's samples lie inside the file and no event comes twice. An event the archive
// does not hold plays the built-in sound.
//
// "homeBtn*.arc", the layout archives: not read; the layout is built in.
#pragma once
#include "sdk/kpad.h"
#include "sdk/mem.h"
#include "sdk/types.h"
#include "sdk/wpad.h"

#ifdef __cplusplus
extern "C" {
#endif

// What the menu ended with.
typedef enum {
    HBM_SELECT_NULL = -1,  // still open (or closing)
    HBM_SELECT_CLOSE = 0,  // closed: back to the game
    HBM_SELECT_MENU = 1,   // Console Menu: leave for the console's menu
    HBM_SELECT_RESET = 2   // Reset: restart the game
} HBMSelectBtnNum;

// The menu's sound events, as the sound archive and the sound callback number them.
typedef enum {
    HBM_SOUND_OPEN = 0,    // the menu opens
    HBM_SOUND_CLOSE = 1,   // B or HOME closes it
    HBM_SOUND_HOVER = 2,   // a pointer moves onto a button
    HBM_SOUND_SELECT = 3   // A chooses a button
} HBMSoundEvent;

// Told of each sound event as the menu is about to play it; answering TRUE tells the menu not
// to play its own sound for it.
typedef BOOL (*HBMSoundCallback)(s32 event);

// The smallest work memory the menu takes.
#define HBM_MEM_SIZE_MIN 0x10000

// The data record HBMCreate takes. The files are read in place and must stay while the menu
// is in use; so must the work memory.
typedef struct HBMDataInfo {
    const void* layoutBuf;          // "homeBtn*.arc": not read (see above)
    u32 layoutSize;
    const void* speakerSoundBuf;    // "SpeakerSe.arc": checked only
    u32 speakerSoundSize;
    const void* messageBuf;         // "home.csv"
    u32 messageSize;
    const void* configBuf;          // "config.txt"
    u32 configSize;
    void* mem;                      // work memory: the font's texture lives there
    u32 memSize;                    // at least HBM_MEM_SIZE_MIN
    HBMSoundCallback soundCallback; // null: the menu plays all its sounds
    s32 cursor;                     // 0: the menu draws each remote's pointer; other: none
    s32 messageFlag;                // not 0: the notice line shows under the buttons
    MEMAllocator* allocator;        // where the copy of the frozen picture (1.2 MB) is taken
                                    // from while the menu is open; null: host memory
    s32 backFlag;                   // not 0: B closes the menu as HOME does
    f32 frameDelta;                 // frames of 1/60 s that each HBMCalc moves the menu on:
                                    // (0, 10]; 1.2 on a 50 Hz display
    f32 adjustX;                    // the layout's scale about the screen's centre, [0.25, 4]
    f32 adjustY;
} HBMDataInfo;

// One remote as the menu sees it.
typedef struct HBMKPadData {
    KPADStatus* kpad;  // its latest reading, or null: the remote takes no part
    KPADVec2 pos;      // its pointer, in the reading's centred coordinates (sdk/kpad.h); used
                       // when the reading's pointerValid is set
    u32 useDevType;    // its attachment (WPAD_DEV_*): with WPAD_DEV_CLASSIC the classic
                       // controller's A, B and HOME (kpad->extension.classic) count too
} HBMKPadData;

typedef struct HBMControllerData {
    HBMKPadData wiiCon[WPAD_MAX_CONTROLLERS];
} HBMControllerData;

// Takes the data record: checks it, reads the data files (refusing bad ones, see above) and
// builds the font in the work memory. FALSE, with a report, for a null record, work memory
// that is missing or smaller than HBM_MEM_SIZE_MIN, or a frame delta or adjustment out of
// range; the menu then closes as soon as it is opened. A later call replaces the record.
BOOL HBMCreate(const HBMDataInfo* info);

// Opens the menu: keeps a copy of the picture shown now (the frozen game) and starts the
// fade-in, with no button chosen and the opening sound due.
void HBMInit(void);

// Moves the menu on by one frame (the record's frame delta) with the remotes' readings.
// Answers HBM_SELECT_NULL while the menu is open or closing, then, once it has finished
// closing, what it ended with (the same at every later call until HBMInit). Closing on Close,
// B or HOME fades back to the game; Console Menu and Reset fade to black. Before HBMInit, or
// after HBMCreate failed, it answers HBM_SELECT_CLOSE at once.
HBMSelectBtnNum HBMCalc(const HBMControllerData* controllers);

// Draws the menu as it stands over the whole 640x480 frame (see above for the GX state).
void HBMDraw(void);

// What was chosen, from the moment A or HOME chose it; HBM_SELECT_NULL before.
HBMSelectBtnNum HBMGetSelectBtnNum(void);

// Fades the menu to black for good (the console is being switched off or reset): from now on
// it takes no input and HBMCalc answers HBM_SELECT_NULL.
void HBMStartBlackOut(void);

// The menu's sounds: the sound archive's (null or size 0: the built-in ones; a bad archive is
// refused with a report and the built-in ones play) are put into mem, which must lie in the
// arenas (AX plays from there) and hold them all, at the configured volume. FALSE, with a
// report, when even the built-in sounds do not fit or mem is null; the menu is then silent.
// Nothing plays unless AX has been started.
BOOL HBMCreateSound(const void* soundArchive, u32 archiveSize, void* mem, u32 memSize);
// Starts the sounds the last HBMCalc (or HBMInit) made due and lets go of voices that ended.
void HBMUpdateSound(void);
// Stops the menu's voices and lets go of them and of mem.
void HBMDeleteSound(void);

#ifdef __cplusplus
}
#endif
