/*
 * Converts images to and from the 4x4-tile layouts of ARGB 8888 and RGB5A3 textures.
 * forEachTiledPixel holds the order of tiles and pixels; the four converters give it a function
 * that moves one pixel, so packing and unpacking share the same positions. RGB5A3 loses colour and
 * alpha precision, ARGB 8888 does not.
 */
#include "qtools/texture_tiles.h"

#include <stdexcept>

namespace qtools {

namespace {

// A partial tile would send the 4x4 walk past the image's edge. Sides of 0 pass and give empty
// data.
void checkSides(unsigned width, unsigned height) {
    if (width % 4 || height % 4) throw std::invalid_argument("tiled textures have sides that are multiples of 4");
}

// Calls f(pixel x, pixel y, byte offset) for every pixel in tile order, with tiles of
// tileBytes bytes whose 16 pixels are 2 bytes apart: for ARGB 8888 the offset of its (A, R)
// pair, whose (G, B) pair is 32 bytes further on; for RGB5A3 that of its texel.
template <class F>
void forEachTiledPixel(unsigned width, unsigned height, std::size_t tileBytes, F f) {
    std::size_t tile = 0;
    for (unsigned ty = 0; ty < height; ty += 4) {
        for (unsigned tx = 0; tx < width; tx += 4, tile += tileBytes) {
            // Sixteen pixels row by row: i = 6 is column 2, row 1 of the tile, at byte 12.
            for (unsigned i = 0; i < 16; ++i) f(tx + i % 4, ty + i / 4, tile + 2 * i);
        }
    }
}

// v (0-255) to the nearest of the steps 0..max.
unsigned quantise(std::uint8_t v, unsigned max) { return (v * max + 127) / 255; }
// A bits-wide value back to 0-255, its bits repeated.
std::uint8_t widen(unsigned v, unsigned bits) {
    unsigned out = 0;
    // Copies the bits downwards until the byte is full: 5 bits shift by 3 and then by -2, so 31
    // gives 248 | 7 = 255.
    for (int shift = 8 - (int)bits; shift > -(int)bits; shift -= (int)bits)
        out |= shift >= 0 ? v << shift : v >> -shift;
    return (std::uint8_t)out;
}

} // namespace

Bytes tileArgb8888(const Image& image) {
    checkSides(image.width, image.height);
    Bytes out((std::size_t)image.width * image.height * 4);
    forEachTiledPixel(image.width, image.height, 64, [&](unsigned x, unsigned y, std::size_t at) {
        const std::uint8_t* p = image.at(x, y);
        out[at] = p[3];
        out[at + 1] = p[0];
        out[at + 32] = p[1];
        out[at + 33] = p[2];
    });
    return out;
}

Image untileArgb8888(const Bytes& tiled, unsigned width, unsigned height) {
    checkSides(width, height);
    // Checked first, because the walk reads tiled without bounds tests.
    if (tiled.size() != (std::size_t)width * height * 4) throw std::invalid_argument("tiled data of the wrong size");
    Image image(width, height);
    forEachTiledPixel(width, height, 64, [&](unsigned x, unsigned y, std::size_t at) {
        std::uint8_t* p = image.at(x, y);
        p[3] = tiled[at];
        p[0] = tiled[at + 1];
        p[1] = tiled[at + 32];
        p[2] = tiled[at + 33];
    });
    return image;
}

Bytes tileRgb5a3(const Image& image) {
    checkSides(image.width, image.height);
    Bytes out((std::size_t)image.width * image.height * 2);
    forEachTiledPixel(image.width, image.height, 32, [&](unsigned x, unsigned y, std::size_t at) {
        const std::uint8_t* p = image.at(x, y);
        unsigned alpha = quantise(p[3], 7);
        // Alpha that rounds to 7, which is 237 and up, takes the opaque form with bit 15 set and 5
        // bits a colour; below that, 3 bits of alpha leave 4 bits a colour.
        unsigned texel = alpha == 7 ? 0x8000u | quantise(p[0], 31) << 10 | quantise(p[1], 31) << 5 | quantise(p[2], 31)
                                    : alpha << 12 | quantise(p[0], 15) << 8 | quantise(p[1], 15) << 4 | quantise(p[2], 15);
        out[at] = (std::uint8_t)(texel >> 8);
        out[at + 1] = (std::uint8_t)texel;
    });
    return out;
}

Image untileRgb5a3(const Bytes& tiled, unsigned width, unsigned height) {
    checkSides(width, height);
    if (tiled.size() != (std::size_t)width * height * 2) throw std::invalid_argument("tiled data of the wrong size");
    Image image(width, height);
    forEachTiledPixel(width, height, 32, [&](unsigned x, unsigned y, std::size_t at) {
        unsigned texel = getBE16(&tiled[at]);
        std::uint8_t* p = image.at(x, y);
        // Bit 15 set means that no alpha is stored and the pixel is opaque, so an alpha of 240
        // comes back as 255.
        if (texel & 0x8000) {
            p[0] = widen(texel >> 10 & 31, 5);
            p[1] = widen(texel >> 5 & 31, 5);
            p[2] = widen(texel & 31, 5);
            p[3] = 255;
        } else {
            p[0] = widen(texel >> 8 & 15, 4);
            p[1] = widen(texel >> 4 & 15, 4);
            p[2] = widen(texel & 15, 4);
            p[3] = widen(texel >> 12 & 7, 3);
        }
    });
    return image;
}

} // namespace qtools
