// The sprite renderer: draws frames of sprite-bank sprites as textured quads through the 2D
// batch, answers the display size, and draws fades and filled rectangles.
//
// A frame is put together from cells cut out of texture pages. A page is decoded from its
// bank's LZSS data the first time one of its cells is drawn and kept as a texture in a cache
// of the 101 most recently used pages (of every bank); destroying a bank frees its pages.
//
// Positions are pixels of the display, y downwards. On an NTSC display the program switches on
// a vertical correction (SetHackScaleNTSC): the display then counts 496 rows, and every y drawn
// is squeezed by 448/496 onto the 480-row screen.
#pragma once
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

class lSpriteBank;
struct lSpriteBankSprite;

// How one frame is drawn, filled by the caller for each draw.
struct SpriteState {
    float x, y;  // top-left of the sprite's box on the display, pixels
    float w, h;  // drawn size of the box; the frame is scaled by w / its width, h / its height
    // A sub-rectangle of every cell's texture area, as fractions: the width fraction applies
    // to what is left after the left cut, likewise the height. (0, 0, 1, 1) is the whole cell.
    float clipX, clipY, clipW, clipH;
    float rotation;          // degrees, clockwise on the display
    unsigned int flipFlags;  // bit 0 mirrors horizontally, bit 1 vertically
    unsigned int frameIndex;  // within the sprite; past its last frame draws the last
    unsigned int colour;      // ARGB; modulates the texture, alpha included
    unsigned int transparent;  // carried for the caller; drawing is always blended
};

class lSpriteManager {
public:
    // The NTSC correction's factor (448 / 496) and the display height it implies.
    static constexpr float kNTSCScale = 0.903226f;
    static constexpr int kNTSCDisplayHeight = 496;
    // Pages the cache keeps at most.
    static constexpr int kPageCacheSize = 101;

    // Draws frame state->frameIndex of the sprite; nothing when any argument is null. Cells
    // wholly off the display (before rotation) are dropped before any texture work.
    static void Render(const lSpriteBank* bank, const lSpriteBankSprite* sprite, const SpriteState* state);

    // A black rectangle over the whole screen, alpha 0 (clear) to 255 (opaque).
    static void SetScreenFade(int alpha);
    // A filled rectangle in display pixels, colour ARGB. With the NTSC correction y is
    // squeezed; the height is not.
    static void DrawRect2(unsigned x, unsigned y, unsigned w, unsigned h, unsigned colour);

    // The display in pixels: the current render surface's size (640 x 480 before there is
    // one), the height 496 with the NTSC correction.
    static int GetDisplayWidth();
    static int GetDisplayHeight();
    static int GetDisplayIndex() { return 0; }
    static int GetNumDisplays() { return 1; }

    static void SetHackScaleNTSC(bool on);
    // kNTSCScale with the NTSC correction, else 1.0.
    static float GetHackScaleNTSCValue();

    // Frees every cached page of the bank; the bank's destructor calls it.
    static void FreeCacheForBank(const lSpriteBank* bank);

    // The cache, for tests and measurements: pages held, and pages decoded since the start.
    static int GetPageCacheCount();
    static u32 GetPageUploadCount();

    // Per-draw offsets: a caller sets them just before a draw and puts them back to 0 right
    // after. The first pair moves the pivot of a rotation (the frame turns about its base point
    // less this offset); the second shifts every cell within the frame, in frame pixels,
    // before rotation.
    static float s_hackOffsetx, s_hackOffsety;
    static float s_hackOffsetx2, s_hackOffsety2;
};

} // namespace Tarko_lib
