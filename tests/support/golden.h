// Golden images: a picture drawn by a test is compared with a PNG kept in the repository under
// tests/golden/, byte for byte, or for the frames of the game on the sample disc within the
// tolerance its rasterised art needs (Tolerance, below). Run the tests with
// QUORLIN_UPDATE_GOLDEN=1 to write the pictures instead (do it on purpose, then look at every
// picture that changed before committing it). On a mismatch the picture drawn is written in the
// temporary directory as <name>.actual.png, with a picture of the differences as <name>.diff.png.
//
// Needs libpng linked; matches needs QUORLIN_GOLDEN_DIR defined as the golden folder (matchesIn
// takes the folder).
#pragma once
#include <png.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace golden {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows of width x 4 bytes
};

inline bool readPng(const std::string& path, Image& out) {
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGBA;
    out.width = (int)img.width;
    out.height = (int)img.height;
    out.rgba.assign(PNG_IMAGE_SIZE(img), 0);
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    return true;
}

inline bool writePng(const std::string& path, const Image& in) {
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = (png_uint_32)in.width;
    img.height = (png_uint_32)in.height;
    img.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&img, path.c_str(), 0, in.rgba.data(), 0, nullptr) != 0;
}

// A picture from rows `stride` bytes apart.
inline Image capture(const uint8_t* rgba, int width, int height, int stride) {
    Image im;
    im.width = width;
    im.height = height;
    im.rgba.resize((size_t)width * height * 4);
    for (int y = 0; y < height; ++y) memcpy(&im.rgba[(size_t)y * width * 4], rgba + (size_t)y * stride, (size_t)width * 4);
    return im;
}

inline bool updating() {
    const char* v = getenv("QUORLIN_UPDATE_GOLDEN");
    return v && *v && strcmp(v, "0") != 0;
}

// How closely a picture must match its golden. Exact (the default) is byte for byte: a picture
// drawn by our own code alone (the software GX's scenes, the renderer's, the home-button menu's
// with its own font, flat fixture sprites) comes out the same on every machine, and any change
// to it is a change of ours. So far that holds too for the screens drawn on fixture discs, whose
// letters FreeType draws from the DejaVu fonts: the same, byte for byte, on Debian 12 and 13.
//
// The frames of the whole game on the sample disc are not ours alone: its art is rasterised by
// librsvg and cairo and its letters by FreeType when the disc is built, and each Debian release
// ships other versions of them. Between Debian 12 and 13 every such frame differs, by 900 to
// 30,000 pixels: whole surfaces one or two levels lighter or darker (rounding in gradients and
// blending; an 8x8 block's mean difference at most 1.6 levels a channel) and a few anti-aliased
// edges, one pixel wide, by up to 8 levels. A change a player would see differs otherwise: a text
// stands at 4.5:1 or more against what lies under it, so a text moved by one pixel, or a glyph
// missing, changes the pixels at its edges by tens of levels; a button lit or not, or a colour
// taken wrongly, changes a surface by as much. Hence two limits, each twice what Debian 13 shows
// or more:
//  - pixel: no channel of any pixel differs by more than this many levels (16: twice the 8 of
//    an edge; a text, a glyph or a button differs by far more);
//  - block: over each 8x8 block (aligned to the picture), no channel's mean difference, signed,
//    exceeds this many levels (3: twice 1.6 rounded up to a level). It catches what stays under
//    the pixel limit but covers a surface: a colour 4 levels off over any area that holds a
//    whole block (15x15 pixels wherever it lies), where the libraries' differences, a level or
//    two over surfaces and up to 8 along thin edges, stay at 1.6 or less.
struct Tolerance {
    int pixel = 0;  // the most any channel of a pixel may differ by, in levels (0: exact)
    int block = 0;  // the most a channel's mean difference over an 8x8 block may reach
};
inline constexpr Tolerance kExact{};
inline constexpr Tolerance kRasterisedArt{16, 3};
constexpr int kBlock = 8;

// Where a picture departs from its golden beyond a tolerance: the pixels over the pixel limit,
// the blocks over the block limit, and the first of each.
struct Departure {
    long pixels = 0, blocks = 0;
    int px = -1, py = -1;  // the first pixel over the limit
    int bx = -1, by = -1;  // the first block over the limit (its top-left pixel)
    double mean[4] = {};   // that block's mean difference a channel, drawn minus golden
    std::vector<bool> overBlock;  // by block, row by row (blocks across = (width + 7) / 8)
    bool within() const { return pixels == 0 && blocks == 0; }
};

// Whether a channel of the pixel at byte offset o differs by more than the limit.
inline bool pixelOver(const Image& expected, const Image& actual, size_t o, int limit) {
    for (int c = 0; c < 4; ++c)
        if (abs((int)actual.rgba[o + c] - (int)expected.rgba[o + c]) > limit) return true;
    return false;
}

// Compares two pictures of one size.
inline Departure departure(const Image& expected, const Image& actual, Tolerance how) {
    Departure d;
    const int w = actual.width, h = actual.height;
    const int across = (w + kBlock - 1) / kBlock, down = (h + kBlock - 1) / kBlock;
    d.overBlock.assign((size_t)across * down, false);
    for (int by = 0; by < down; ++by) {
        for (int bx = 0; bx < across; ++bx) {
            long sum[4] = {};
            int count = 0;
            for (int y = by * kBlock; y < h && y < (by + 1) * kBlock; ++y) {
                for (int x = bx * kBlock; x < w && x < (bx + 1) * kBlock; ++x) {
                    const size_t o = ((size_t)y * w + x) * 4;
                    for (int c = 0; c < 4; ++c) sum[c] += (int)actual.rgba[o + c] - (int)expected.rgba[o + c];
                    ++count;
                    // Rows of blocks are walked in order, but not rows of pixels: keep the
                    // topmost, then leftmost.
                    if (pixelOver(expected, actual, o, how.pixel) &&
                        (d.pixels++ == 0 || y < d.py || (y == d.py && x < d.px)))
                        d.px = x, d.py = y;
                }
            }
            bool over = false;
            for (int c = 0; c < 4; ++c) over = over || labs(sum[c]) > (long)how.block * count;
            if (!over || how.pixel == 0) continue;  // exact: the pixels say it all
            d.overBlock[(size_t)by * across + bx] = true;
            if (d.blocks++ == 0) {
                d.bx = bx * kBlock, d.by = by * kBlock;
                for (int c = 0; c < 4; ++c) d.mean[c] = (double)sum[c] / count;
            }
        }
    }
    return d;
}

// A picture of where a picture departs from its golden (of one size): the golden dimmed to
// grey, every pixel over the pixel limit drawn red and the rest of every block over the block
// limit magenta, so that a mismatch shows where it is at a glance.
inline Image difference(const Image& expected, const Image& actual, Tolerance how = kExact) {
    const Departure d = departure(expected, actual, how);
    const int across = (expected.width + kBlock - 1) / kBlock;
    Image diff = expected;
    for (int y = 0; y < diff.height; ++y) {
        for (int x = 0; x < diff.width; ++x) {
            const size_t o = ((size_t)y * diff.width + x) * 4;
            if (pixelOver(expected, actual, o, how.pixel)) {
                diff.rgba[o] = 255, diff.rgba[o + 1] = 0, diff.rgba[o + 2] = 0;
            } else if (d.overBlock[(size_t)(y / kBlock) * across + x / kBlock]) {
                diff.rgba[o] = 255, diff.rgba[o + 1] = 0, diff.rgba[o + 2] = 255;
            } else {
                const uint8_t grey = (uint8_t)((expected.rgba[o] + expected.rgba[o + 1] + expected.rgba[o + 2]) / 6);
                diff.rgba[o] = diff.rgba[o + 1] = diff.rgba[o + 2] = grey;
            }
            diff.rgba[o + 3] = 255;
        }
    }
    return diff;
}

// Whether the picture is within the tolerance of a golden picture of its own size, and if not,
// where it departs (for a failure's message).
inline ::testing::AssertionResult within(const Image& expected, const Image& actual, Tolerance how) {
    if (expected.width != actual.width || expected.height != actual.height)
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", golden "
                                             << expected.width << "x" << expected.height;
    const Departure d = departure(expected, actual, how);
    if (d.within()) return ::testing::AssertionSuccess();
    ::testing::AssertionResult out = ::testing::AssertionFailure();
    if (d.pixels) {
        const size_t o = ((size_t)d.py * actual.width + d.px) * 4;
        char first[160];
        snprintf(first, sizeof first, "first at (%d, %d): drawn %02x%02x%02x%02x, golden %02x%02x%02x%02x", d.px, d.py,
                 actual.rgba[o], actual.rgba[o + 1], actual.rgba[o + 2], actual.rgba[o + 3], expected.rgba[o],
                 expected.rgba[o + 1], expected.rgba[o + 2], expected.rgba[o + 3]);
        out << d.pixels << " pixels differ";
        if (how.pixel) out << " by more than " << how.pixel << " levels";
        out << ", " << first;
    }
    if (d.blocks) {
        char first[200];
        snprintf(first, sizeof first,
                 "%ld blocks of %dx%d differ on average by more than %d levels, first at (%d, %d) by %+.1f %+.1f "
                 "%+.1f %+.1f",
                 d.blocks, kBlock, kBlock, how.block, d.bx, d.by, d.mean[0], d.mean[1], d.mean[2], d.mean[3]);
        out << (d.pixels ? "; " : "") << first;
    }
    return out;
}

// Compares the picture with the golden image `name` (a path under the golden folder `dir`
// without ".png") within the tolerance (byte for byte unless told), or writes it when updating.
// A mismatch leaves the picture drawn as <name>.actual.png, and where the sizes agree a
// <name>.diff.png of the differences, in the temporary directory (slashes in the name become
// underscores).
inline ::testing::AssertionResult matchesIn(const std::string& dir, const std::string& name, const Image& actual,
                                            Tolerance how = kExact) {
    std::string path = dir + "/" + name + ".png";
    if (updating()) {
        if (!writePng(path, actual)) return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess();
    }
    Image expected;
    if (!readPng(path, expected))
        return ::testing::AssertionFailure() << "no golden image " << path << " (run with QUORLIN_UPDATE_GOLDEN=1)";
    const ::testing::AssertionResult same = within(expected, actual, how);
    if (same) return same;
    const char* tmp = getenv("TMPDIR");
    std::string flat = name;
    for (char& c : flat)
        if (c == '/') c = '_';
    const std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + flat;
    const std::string where = base + ".actual.png";
    writePng(where, actual);
    if (expected.width != actual.width || expected.height != actual.height)
        return ::testing::AssertionFailure() << name << ": " << same.message() << " (drawn: " << where << ")";
    const std::string diffPath = base + ".diff.png";
    writePng(diffPath, difference(expected, actual, how));
    return ::testing::AssertionFailure() << name << ": " << same.message() << " (drawn: " << where
                                         << ", differences: " << diffPath << ")";
}

#ifdef QUORLIN_GOLDEN_DIR
inline std::string goldenPath(const std::string& name) { return std::string(QUORLIN_GOLDEN_DIR) + "/" + name + ".png"; }

// Compares the picture with the golden image `name` (a path under tests/golden without
// ".png"), or writes it when updating; see matchesIn.
inline ::testing::AssertionResult matches(const std::string& name, const Image& actual, Tolerance how = kExact) {
    return matchesIn(QUORLIN_GOLDEN_DIR, name, actual, how);
}
#endif

} // namespace golden
