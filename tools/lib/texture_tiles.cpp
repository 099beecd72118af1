#include "qtools/texture_tiles.h"

#include <stdexcept>

namespace qtools {

namespace {

void checkSides(unsigned width, unsigned height) {
    if (width % 4 || height % 4) throw std::invalid_argument("tiled textures have sides that are multiples of 4");
}

// Calls f(pixel x, pixel y, byte offset of its (A, R) pair) for every pixel in tile order;
// its (G, B) pair is 32 bytes further on.
template <class F>
void forEachTiledPixel(unsigned width, unsigned height, F f) {
    std::size_t tile = 0;
    for (unsigned ty = 0; ty < height; ty += 4) {
        for (unsigned tx = 0; tx < width; tx += 4, tile += 64) {
            for (unsigned i = 0; i < 16; ++i) f(tx + i % 4, ty + i / 4, tile + 2 * i);
        }
    }
}

} // namespace

Bytes tileArgb8888(const Image& image) {
    checkSides(image.width, image.height);
    Bytes out((std::size_t)image.width * image.height * 4);
    forEachTiledPixel(image.width, image.height, [&](unsigned x, unsigned y, std::size_t at) {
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
    if (tiled.size() != (std::size_t)width * height * 4) throw std::invalid_argument("tiled data of the wrong size");
    Image image(width, height);
    forEachTiledPixel(width, height, [&](unsigned x, unsigned y, std::size_t at) {
        std::uint8_t* p = image.at(x, y);
        p[3] = tiled[at];
        p[0] = tiled[at + 1];
        p[1] = tiled[at + 32];
        p[2] = tiled[at + 33];
    });
    return image;
}

} // namespace qtools
