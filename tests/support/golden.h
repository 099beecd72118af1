// Golden images: a picture drawn by a test is compared with a PNG kept in the repository under
// tests/golden/. Run the tests with QUORLIN_UPDATE_GOLDEN=1 to write the pictures instead (do
// it on purpose, then look at every picture that changed before committing it). On a mismatch
// the picture drawn is written in the temporary directory as <name>.actual.png, with a picture
// of the differences as <name>.diff.png.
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

// A picture of where two pictures of one size differ: the golden picture dimmed to grey, every
// differing pixel drawn red, so that a mismatch shows where it is at a glance.
inline Image difference(const Image& expected, const Image& actual) {
    Image diff = expected;
    for (size_t o = 0; o + 3 < diff.rgba.size() && o + 3 < actual.rgba.size(); o += 4) {
        if (memcmp(&expected.rgba[o], &actual.rgba[o], 4) != 0) {
            diff.rgba[o] = 255, diff.rgba[o + 1] = 0, diff.rgba[o + 2] = 0;
        } else {
            const uint8_t grey = (uint8_t)((expected.rgba[o] + expected.rgba[o + 1] + expected.rgba[o + 2]) / 6);
            diff.rgba[o] = diff.rgba[o + 1] = diff.rgba[o + 2] = grey;
        }
        diff.rgba[o + 3] = 255;
    }
    return diff;
}

// Compares the picture with the golden image `name` (a path under the golden folder `dir`
// without ".png"), or writes it when updating. A mismatch leaves the picture drawn as
// <name>.actual.png, and where the sizes agree a <name>.diff.png of the differences, in the
// temporary directory (slashes in the name become underscores).
inline ::testing::AssertionResult matchesIn(const std::string& dir, const std::string& name, const Image& actual) {
    std::string path = dir + "/" + name + ".png";
    if (updating()) {
        if (!writePng(path, actual)) return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess();
    }
    Image expected;
    if (!readPng(path, expected))
        return ::testing::AssertionFailure() << "no golden image " << path << " (run with QUORLIN_UPDATE_GOLDEN=1)";
    const char* tmp = getenv("TMPDIR");
    std::string flat = name;
    for (char& c : flat)
        if (c == '/') c = '_';
    const std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + flat;
    const std::string where = base + ".actual.png";
    if (expected.width != actual.width || expected.height != actual.height) {
        writePng(where, actual);
        return ::testing::AssertionFailure() << name << ": size " << actual.width << "x" << actual.height << ", golden "
                                             << expected.width << "x" << expected.height << " (drawn: " << where << ")";
    }
    long differing = 0;
    int fx = -1, fy = -1;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            size_t o = ((size_t)y * actual.width + x) * 4;
            if (memcmp(&actual.rgba[o], &expected.rgba[o], 4) != 0) {
                if (differing++ == 0) fx = x, fy = y;
            }
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    writePng(where, actual);
    const std::string diffPath = base + ".diff.png";
    writePng(diffPath, difference(expected, actual));
    size_t o = ((size_t)fy * actual.width + fx) * 4;
    char first[160];
    snprintf(first, sizeof first, "first at (%d, %d): drawn %02x%02x%02x%02x, golden %02x%02x%02x%02x", fx, fy,
             actual.rgba[o], actual.rgba[o + 1], actual.rgba[o + 2], actual.rgba[o + 3], expected.rgba[o],
             expected.rgba[o + 1], expected.rgba[o + 2], expected.rgba[o + 3]);
    return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ, " << first
                                         << " (drawn: " << where << ", differences: " << diffPath << ")";
}

#ifdef QUORLIN_GOLDEN_DIR
inline std::string goldenPath(const std::string& name) { return std::string(QUORLIN_GOLDEN_DIR) + "/" + name + ".png"; }

// Compares the picture with the golden image `name` (a path under tests/golden without
// ".png"), or writes it when updating; see matchesIn.
inline ::testing::AssertionResult matches(const std::string& name, const Image& actual) {
    return matchesIn(QUORLIN_GOLDEN_DIR, name, actual);
}
#endif

} // namespace golden
