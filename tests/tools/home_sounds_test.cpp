// The home-button menu's sound archive writer: its layout, and what it refuses to write.
#include <gtest/gtest.h>

#include <stdexcept>

#include "qtools/home_sounds.h"

namespace {

// Compares an archive of two sounds byte for byte, then checks that each bad list throws. The
// 8-byte header and two 12-byte entries put the first samples at 32; two samples of 2 bytes put
// the next sound at 36.
TEST(HomeSounds, TheTableThenTheSamplesBigEndian) {
    qtools::Bytes b = qtools::writeHomeSounds({{3, 8000, {1, -2}}, {0, 48000, {0x1234}}});
    const qtools::Bytes expected = {'Q', 'H', 'S', 'E', 0, 1, 0, 2,
                                    0, 3, 0x1F, 0x40, 0, 0, 0, 32, 0, 0, 0, 2,   // event 3 at 32, 2 samples
                                    0, 0, 0xBB, 0x80, 0, 0, 0, 36, 0, 0, 0, 1,   // event 0 at 36, 1 sample
                                    0, 1, 0xFF, 0xFE, 0x12, 0x34};
    EXPECT_EQ(b, expected);
}

TEST(HomeSounds, WhatTheMenuWouldRefuseIsNotWritten) {
    using qtools::HomeSound;
    // Most cases lie just past a limit: the rates 8000 and 48000 are accepted above, 7999 and
    // 48001 are not. Five sounds cannot avoid repeating an event, as events run from 0 to 3.
    const std::vector<std::vector<HomeSound>> refused = {
        {},
        {{0, 32000, {1}}, {1, 32000, {1}}, {2, 32000, {1}}, {3, 32000, {1}}, {3, 32000, {1}}},
        {{4, 32000, {1}}},
        {{1, 32000, {1}}, {1, 32000, {1}}},
        {{0, 7999, {1}}},
        {{0, 48001, {1}}},
        {{0, 32000, {}}},
        {{0, 32000, std::vector<std::int16_t>(48001)}},
    };
    for (size_t i = 0; i < refused.size(); ++i)
        EXPECT_THROW(qtools::writeHomeSounds(refused[i]), std::invalid_argument) << i;
}

} // namespace
