// Golden images: a picture drawn by a test is compared with a PNG kept in the repository under
// tests/golden/. Run the tests with QUORLIN_UPDATE_GOLDEN=1 to write the pictures instead (do
// it on purpose, then look at every picture that changed before committing it). On a mismatch
// the picture drawn is written next to the temporary directory as <name>.actual.png.
//
// Needs QUORLIN_GOLDEN_DIR defined as the golden folder and libpng linked.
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

inline std::string goldenPath(const std::string& name) { return std::string(QUORLIN_GOLDEN_DIR) + "/" + name + ".png"; }

// Compares the picture with the golden image `name` (a path under tests/golden without
// ".png"), or writes it when updating.
inline ::testing::AssertionResult matches(const std::string& name, const Image& actual) {
    std::string path = goldenPath(name);
    if (updating()) {
        if (!writePng(path, actual)) return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess();
    }
    Image expected;
    if (!readPng(path, expected))
        return ::testing::AssertionFailure() << "no golden image " << path << " (run with QUORLIN_UPDATE_GOLDEN=1)";
    std::string where;
    const char* tmp = getenv("TMPDIR");
    std::string flat = name;
    for (char& c : flat)
        if (c == '/') c = '_';
    where = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + flat + ".actual.png";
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
    size_t o = ((size_t)fy * actual.width + fx) * 4;
    char first[160];
    snprintf(first, sizeof first, "first at (%d, %d): drawn %02x%02x%02x%02x, golden %02x%02x%02x%02x", fx, fy,
             actual.rgba[o], actual.rgba[o + 1], actual.rgba[o + 2], actual.rgba[o + 3], expected.rgba[o],
             expected.rgba[o + 1], expected.rgba[o + 2], expected.rgba[o + 3]);
    return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ, " << first
                                         << " (drawn: " << where << ")";
}

} // namespace golden
