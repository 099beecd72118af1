// Sprite banks and fonts for tests, made with the tools' writers and read by the loader.
#pragma once
#include <stdint.h>

#include <vector>

#include "framework/lspritebank.h"
#include "qtools/font_builder.h"
#include "qtools/image.h"
#include "qtools/sprite_bank.h"
#include "qtools/sprite_builder.h"
#include "tarko/containers/lsharedptr.h"
#include "tarko/io/lmemoryiostream.h"

namespace spritefixtures {

using Tarko_lib::lSharedPtr;
using Tarko_lib::lSpriteBank;

// The bank in the file's bytes, read through a memory stream (its name is "Unknown").
inline lSharedPtr<lSpriteBank> loadBank(qtools::Bytes file) {
    Tarko_lib::lMemoryIOStream stream(file.data(), (u32)file.size(), L_IO_ACCESS_READ);
    return lSharedPtr<lSpriteBank>(new lSpriteBank(&stream));
}

inline lSharedPtr<lSpriteBank> buildBank(const std::vector<qtools::SpriteSource>& sprites, unsigned maxPage = 512) {
    qtools::BankBuildOptions options;
    options.maxPageSize = maxPage;
    return loadBank(qtools::writeSpriteBankFile(qtools::buildSpriteBank(sprites, options)));
}

// A bank of one font sprite named name, DejaVu Sans at size pixels.
inline lSharedPtr<lSpriteBank> fontBank(const char* name, unsigned size, bool bold = false) {
    qtools::FontSpec desc;
    desc.name = name;
    desc.face = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    desc.size = size;
    return buildBank({qtools::buildFontSprite(desc)});
}

// A picture of one colour (0xAARRGGBB).
inline qtools::Image flat(unsigned w, unsigned h, uint32_t argb) {
    qtools::Image im(w, h);
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w; ++x) {
            uint8_t* p = im.at(x, y);
            p[0] = (uint8_t)(argb >> 16);
            p[1] = (uint8_t)(argb >> 8);
            p[2] = (uint8_t)argb;
            p[3] = (uint8_t)(argb >> 24);
        }
    }
    return im;
}

// A picture that shows which way it is turned: four coloured quarters (red top-left, blue
// top-right, green bottom-left, yellow bottom-right), a white frame, a dark diagonal from the
// top-left and a white notch on the top edge's left half.
inline qtools::Image compass(unsigned w, unsigned h) {
    qtools::Image im(w, h);
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w; ++x) {
            uint32_t c = (x < w / 2) ? (y < h / 2 ? 0xE02020 : 0x20C040) : (y < h / 2 ? 0x2040E0 : 0xF0D020);
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) c = 0xFFFFFF;
            if (x == y * w / h || x == y * w / h + 1) c = 0x101010;
            if (y < h / 4 && x >= w / 8 && x < w / 4) c = 0xFFFFFF;
            uint8_t* p = im.at(x, y);
            p[0] = (uint8_t)(c >> 16);
            p[1] = (uint8_t)(c >> 8);
            p[2] = (uint8_t)c;
            p[3] = 255;
        }
    }
    return im;
}

} // namespace spritefixtures
