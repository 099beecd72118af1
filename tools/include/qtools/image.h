// Pictures for the asset writers: RGBA pixels with straight alpha, read from PNG files or
// rendered from SVG, and written back as PNG for previews. Failures throw std::runtime_error
// with a message that names the file.
#pragma once
#include <cstdint>
#include <string>

#include "qtools/byte_order.h"

namespace qtools {

struct Image {
    unsigned width = 0;
    unsigned height = 0;
    Bytes pixels;  // R, G, B, A for each pixel, rows from the top

    Image() = default;
    // Transparent black.
    Image(unsigned w, unsigned h) : width(w), height(h), pixels((std::size_t)w * h * 4, 0) {}

    bool empty() const { return width == 0 || height == 0; }
    std::uint8_t* at(unsigned x, unsigned y) { return &pixels[((std::size_t)y * width + x) * 4]; }
    const std::uint8_t* at(unsigned x, unsigned y) const { return &pixels[((std::size_t)y * width + x) * 4]; }
    std::uint8_t alpha(unsigned x, unsigned y) const { return at(x, y)[3]; }
};

Image loadPng(const std::string& path);
void savePng(const Image& image, const std::string& path);

// Renders an SVG document into width x height pixels; the drawing is fitted to that box as
// the document's own viewBox and aspect rules say. A size of 0 x 0 takes the document's own
// size in pixels, which it must then state.
Image renderSvg(const std::string& path, unsigned width = 0, unsigned height = 0);
Image renderSvgText(const std::string& svg, unsigned width = 0, unsigned height = 0);

// A picture by its file name: ".svg" is rendered (at the size given, or its own), anything
// else is read as PNG, whose size must then match the size given, if any.
Image loadPicture(const std::string& path, unsigned width = 0, unsigned height = 0);

} // namespace qtools
