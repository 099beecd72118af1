// LZSS decoding: the stream's rules, its bounds, and round trips through the encoder.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "framework/lzssdecode.h"
#include "qtools/lzss_encoder.h"

namespace {

using qtools::Bytes;
using Tarko_lib::LZSSDecode;

// Decodes from a heap copy of exactly the input's size into a heap block of exactly dstLen
// bytes, so that the sanitizer build sees any read or write beyond either.
Bytes decode(const Bytes& src, unsigned dstLen) {
    std::unique_ptr<unsigned char[]> in(new unsigned char[src.size() ? src.size() : 1]);
    std::copy(src.begin(), src.end(), in.get());
    std::unique_ptr<unsigned char[]> out(new unsigned char[dstLen ? dstLen : 1]);
    unsigned n = LZSSDecode(out.get(), dstLen, in.get(), (unsigned)src.size());
    EXPECT_LE(n, dstLen);
    // EXPECT_LE does not end the function, so the count is clamped to dstLen: a decoder that
    // reports too much fails the test without this copy reading past the block.
    return Bytes(out.get(), out.get() + std::min(n, dstLen));
}

TEST(LzssDecode, StreamRules) {
    const Bytes ff3(3, 0xFF);
    // A reference takes two bytes: the low nibble of the second plus 3 is the length, its high
    // nibble goes above the first byte to form the window position. So 0x00 0x0F copies 18 bytes
    // from position 0, and 0xEE 0xF0 copies 3 from 0xFEE, where the first output byte is stored;
    // after the literal 0x41 there, the copy reads its own output and gives four in all.
    struct Case {
        const char* name;
        Bytes src;
        Bytes expected;
    } cases[] = {
        {"eight literals", {0xFF, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"reference into the preset window", {0x00, 0x00, 0x00}, ff3},
        {"overlapping reference", {0x01, 0x41, 0xEE, 0xF0}, {0x41, 0x41, 0x41, 0x41}},
        {"last group of three references",
         {0x00, 0x00, 0x00, 0x10, 0x00, 0xEE, 0xF0},
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"longest reference", {0x00, 0x00, 0x0F}, Bytes(18, 0xFF)},
        {"mixed flag, bits from the lowest",
         {0x05, 'a', 0xEE, 0xF0, 'b'},
         {'a', 'a', 'a', 'a', 'b'}},
        {"empty input", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, decode(c.src, 64)) << c.name;
}

TEST(LzssDecode, StopsAtTheEndOfTheInputAndOfTheOutput) {
    struct Case {
        const char* name;
        Bytes src;
        // Room for the output, which some cases make smaller than the stream needs: with 4, a
        // literal and an 18-byte reference yield the literal and three bytes.
        unsigned dstLen;
        Bytes expected;
    } cases[] = {
        {"0xFF flag with three literals left", {0xFF, 1, 2, 3}, 64, {1, 2, 3}},
        {"reference cut in two", {0x01, 9, 0x00}, 64, {9}},
        {"flag 0x00 with an odd byte over", {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 64, Bytes(6, 0xFF)},
        {"flag with no items", {0x00}, 64, {}},
        {"literals beyond the output", {0xFF, 1, 2, 3, 4, 5, 6, 7, 8}, 5, {1, 2, 3, 4, 5}},
        {"reference beyond the output", {0x01, 7, 0x00, 0x0F}, 4, {7, 0xFF, 0xFF, 0xFF}},
        {"no output room", {0xFF, 1, 2, 3, 4, 5, 6, 7, 8}, 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, decode(c.src, c.dstLen)) << c.name;
}

TEST(LzssDecode, RoundTripsWhatTheEncoderWrites) {
    std::mt19937 rng(2024);
    // Sizes on both sides of the 8 items per flag and of the 4096-byte window, and one far past
    // the window.
    for (size_t size : {0u, 1u, 7u, 8u, 9u, 4095u, 4096u, 4097u, 70000u}) {
        SCOPED_TRACE(size);
        // Random bytes rarely repeat, so they go mostly as literals; the textured ones take about
        // three in four from 298 to 300 positions back, once 300 exist, which gives the encoder
        // repeats to find.
        Bytes random(size), textured(size);
        for (size_t i = 0; i < size; ++i) {
            random[i] = (std::uint8_t)rng();
            // Runs and repeats, as in texture pages.
            textured[i] = i >= 300 && rng() % 4 ? textured[i - 300 + rng() % 3] : (std::uint8_t)(rng() % 5 * 60);
        }
        for (const Bytes* data : {&random, &textured}) {
            Bytes encoded = qtools::lzssEncode(*data);
            EXPECT_EQ(*data, decode(encoded, (unsigned)size));
            EXPECT_EQ(*data, decode(encoded, (unsigned)size + 100)) << "output length comes from the stream";
        }
    }
}

} // namespace
