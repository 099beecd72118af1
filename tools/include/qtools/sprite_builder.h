// Builds sprite banks from pictures.
//
// Each frame's picture is cut into cells: its transparent border is trimmed away (unless the
// sprite keeps whole frames, as fonts do), and a picture larger than a page is split. The
// cells are packed into power-of-two pages of ARGB 8888 with one pixel of the picture's own
// edge around each (so filtering never pulls in a neighbour), tiled for the graphics processor
// and LZSS-compressed. Frames that ask for one get a collision mask: one bit for each block of
// 4 by 4 pixels (the last column and row take the remainder), set when any pixel of the block
// is at least half opaque. The same sources always give the same bytes.
#pragma once
#include <string>
#include <vector>

#include "qtools/image.h"
#include "qtools/sprite_bank.h"

namespace qtools {

struct FrameSource {
    Image image;               // the frame's box
    std::uint32_t offsetX = 0;  // where the frame sits within the sprite's box
    std::uint32_t offsetY = 0;
    std::uint32_t totalW = 0;  // box for horizontal mirroring; 0: none
    std::uint32_t totalH = 0;
    bool mask = false;  // frames under 4 pixels either way never have one
};

struct HotSpotSource {
    std::string name;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

struct SpriteSource {
    std::string name;
    std::uint32_t width = 0;  // the sprite's box; 0 x 0: the largest frame's
    std::uint32_t height = 0;
    bool trim = true;  // false: every non-empty frame is one cell of its whole box
    std::vector<FrameSource> frames;  // at least one
    std::vector<HotSpotSource> hotSpots;
};

struct BankBuildOptions {
    unsigned maxPageSize = 512;  // the largest page side: a power of two from 16 to 1024
};

// Throws std::invalid_argument for a sprite without frames, a bad page size or a picture too
// large for the file's fields. When pages is given it receives every page's pixels, untiled.
SpriteBankRecords buildSpriteBank(const std::vector<SpriteSource>& sprites, const BankBuildOptions& options = {},
                                  std::vector<Image>* pages = nullptr);

// The collision mask of a picture as a frame stores it (empty under 4 pixels either way).
Bytes collisionMask(const Image& image);

} // namespace qtools
