// The home-button menu's parts: its data files (data.cpp), its font (font.cpp), its picture
// (draw.cpp) and its sounds (sound.cpp), around the state kept by hbm.cpp.
#pragma once
#include <stddef.h>

#include "sdk/hbm.h"

namespace sdkhbm {

// ---- Data files (data.cpp) -------------------------------------------------------------------

constexpr int kLanguages = 10;    // console languages 0..9
constexpr int kMaxTextChars = 40; // characters in one text of the message table

enum TextKey { kTextClose, kTextMenu, kTextReset, kTextNotice, kTextKeys };

// A text as Unicode code points.
struct Text {
    u32 chars[kMaxTextChars];
    int length;
};

struct MessageTable {
    bool hasColumn[kLanguages];
    Text texts[kTextKeys][kLanguages];
};

struct Config {
    int fadeFrames = 12;
    int volume = 100;
};

constexpr int kSoundEvents = 4;

struct ArchiveSound {
    bool present;
    u32 rate;
    const u8* samples;  // big-endian 16-bit, inside the archive
    u32 count;
};

struct SoundArchive {
    ArchiveSound sounds[kSoundEvents];
};

// Each answers false, with the reason in error (naming the line for the text files), for data
// that does not follow its format (see sdk/hbm.h); out is then unspecified.
bool parseMessageTable(const u8* data, size_t size, MessageTable* out, char* error, size_t errorSize);
bool parseConfig(const u8* data, size_t size, Config* out, char* error, size_t errorSize);
bool parseSoundArchive(const u8* data, size_t size, SoundArchive* out, char* error, size_t errorSize);

// ---- Font (font.cpp) ---------------------------------------------------------------------------
//
// A bitmap font of our own, 5 x 7 with descenders and accents, drawn at twice its size with its
// diagonals smoothed, kept as an I8 texture of cells.

constexpr int kCellWidth = 13;   // texels of a cell; also the advance from one letter to the next
constexpr int kCellHeight = 24;
constexpr int kCapTop = 6;       // the first texel row of a capital within its cell
constexpr int kBaseline = 20;    // the first texel row below the letters
constexpr int kAtlasColumns = 16;
constexpr int kAtlasWidth = kCellWidth * kAtlasColumns;
constexpr int kAtlasHeight = 240;
constexpr size_t kAtlasBytes = (size_t)kAtlasWidth * kAtlasHeight;

// The cell that draws a character, or -1 when the font has none.
int glyphCell(u32 c);
// Writes the whole font into image (kAtlasBytes, in GX_TF_I8's tiled layout).
void buildAtlas(u8* image);
// Pixels from the left of a text's first cell to the right of its last letter.
inline int textWidth(int length) { return length > 0 ? length * kCellWidth - 2 : 0; }  // 11 of 13 texels

// ---- Picture (draw.cpp) --------------------------------------------------------------------

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kButtons = 3;

// A label laid out on one or two lines (the second starts at breakAt, after a space).
struct Label {
    Text text;
    int lines;
    int breakAt;
};

struct Layout {
    float x0[kButtons], y0[kButtons], x1[kButtons], y1[kButtons];  // the buttons' boxes
};

// The buttons' boxes in layout pixels (before the record's adjustment).
Layout buttonLayout();
// Lays a text out to fit a button: false when it cannot (too wide on two lines).
bool layOutLabel(const Text& text, Label* out);

struct Pointer {
    bool shown;
    float x, y;  // screen pixels
};

struct Scene {
    int frozenWidth, frozenHeight;  // the frozen picture's size (see setPictures)
    float fade;                     // 0 (closed) .. 1 (open)
    float black;                    // 0 .. 1: the fade to black
    unsigned highlightMask;         // bit i: button i is under a pointer
    int pressed;                    // the button chosen, or -1
    float pressGlow;                // 1 .. 0 after the choice
    const Label* labels;            // kButtons of them
    const Text* notice;             // or null
    Pointer pointers[WPAD_MAX_CONTROLLERS];
    float adjustX, adjustY;
};

// The textures the menu draws from: the frozen picture (GX_TF_RGBA8; null: black) and the
// font (null: no text). Their decoded copies are kept by GX until the next call.
void setPictures(const u8* frozen, int frozenWidth, int frozenHeight, const u8* atlas);
void drawScene(const Scene& scene);

// ---- Sounds (sound.cpp) --------------------------------------------------------------------

// Asks for the event's sound at the next HBMUpdateSound, unless the record's callback takes it.
void soundDue(int event);
// Forgets the sounds due (a new opening).
void soundsNotDue();
// The sound callback and level the record gave (HBMCreate).
void soundConfigure(HBMSoundCallback callback, int volume);

} // namespace sdkhbm
