/*
 * Checks the engine's random generator against a second implementation, stepped side by side with
 * it, and then the ranges and rounding of its integer and float draws. For the rounding cases a
 * chosen output is run backwards through the tempering and planted in the generator's state, so
 * that the scaling is tested on a known input.
 */
#include "tarko/math/lmrand.h"

#include <gtest/gtest.h>

#include <set>

using Tarko_lib::lmDeg2Rad;
using Tarko_lib::lmRandomMersenneTwister;

namespace {

// A textbook MT19937, written separately from the engine's: one word twisted at a time as it
// is needed.
class ReferenceMT {
public:
    explicit ReferenceMT(u32 seed) {
        mt[0] = seed;
        for (int i = 1; i < 624; ++i) mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + (u32)i;
        // Marks the block as used up, so the first Next twists the seeded words before giving any
        // out.
        index = 624;
    }
    u32 Next() {
        if (index >= 624) {
            for (int i = 0; i < 624; ++i) {
                u32 x = (mt[i] & 0x80000000u) + (mt[(i + 1) % 624] & 0x7FFFFFFFu);
                u32 xA = x >> 1;
                if (x % 2 != 0) xA ^= 0x9908B0DFu;
                // The twist works in place and in order: from i = 227 on, (i + 397) % 624 wraps
                // round to words already renewed in this pass.
                mt[i] = mt[(i + 397) % 624] ^ xA;
            }
            index = 0;
        }
        u32 y = mt[index++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }

private:
    u32 mt[624];
    int index;
};

// The state word that tempers to y: each step of the tempering undone by fixed-point iteration.
u32 Untemper(u32 y) {
    u32 r = y;
    // The steps are undone last first. The top 18 bits of r are right from the start and each pass
    // settles at least as many more, so 32 passes are ample, even for the shift by 7 below.
    for (int i = 0; i < 32; ++i) r = y ^ (r >> 18);
    y = r;
    for (int i = 0; i < 32; ++i) r = y ^ ((r << 15) & 0xEFC60000u);
    y = r;
    for (int i = 0; i < 32; ++i) r = y ^ ((r << 7) & 0x9D2C5680u);
    y = r;
    for (int i = 0; i < 32; ++i) r = y ^ (r >> 11);
    return r;
}

// Arranges for the generator's next output to be exactly `output`.
void ForceNextOutput(lmRandomMersenneTwister& g, u32 output) {
    g.state[0] = Untemper(output);
    g.pNext = g.state;
    // One word left makes the next draw read the planted word instead of renewing the state. Only
    // that one draw is controlled.
    g.left = 1;
}

TEST(lmRandomTest, KnownOutputsOfDefaultSeed) {
    lmRandomMersenneTwister g(5489);
    EXPECT_EQ(3499211612u, g.randU32());
    // One draw is already taken and this loop takes 9998, so the value checked next is the
    // 10000th.
    for (int i = 2; i < 10000; ++i) g.randU32();
    EXPECT_EQ(4123659995u, g.randU32());
}

TEST(lmRandomTest, MatchesReferenceForManySeeds) {
    for (u32 seed : {0u, 1u, 4357u, 5489u, 19650218u, 0x80000000u, 0xFFFFFFFFu}) {
        lmRandomMersenneTwister g(seed);
        ReferenceMT ref(seed);
        EXPECT_EQ(seed, g.origseed);
        int mismatches = 0;
        // 1877 draws run past three block ends, so renewing the state is compared as well as
        // seeding it.
        for (int i = 0; i < 624 * 3 + 5; ++i)
            if (g.randU32() != ref.Next()) ++mismatches;
        EXPECT_EQ(0, mismatches) << "seed " << seed;
    }
}

TEST(lmRandomTest, ReseedingRestartsTheSequence) {
    lmRandomMersenneTwister g;  // starts from 4357
    ReferenceMT ref4357(4357);
    EXPECT_EQ(ref4357.Next(), g.randU32());
    for (int i = 0; i < 700; ++i) g.randU32();
    g.seed(5489);
    EXPECT_EQ(5489u, g.origseed);
    EXPECT_EQ(3499211612u, g.randU32());
}

// Every draw takes exactly one output; rand keeps its low 15 bits.
TEST(lmRandomTest, EachDrawConsumesOneOutput) {
    lmRandomMersenneTwister g(20240601);
    ReferenceMT ref(20240601);
    for (int i = 0; i < 3000; ++i) {
        u32 expected = ref.Next();
        // Only rand's value is compared, but a randInt or randFloat that took no output, or two,
        // would put the following rand out of step with the reference.
        switch (i % 3) {
        case 0: {
            int r = g.rand();
            ASSERT_EQ((int)(expected & 0x7FFF), r) << "draw " << i;
            ASSERT_LE(r, 32767);
            break;
        }
        case 1:
            g.randInt(10);
            break;
        default:
            g.randFloat();
            break;
        }
    }
}

TEST(lmRandomTest, RandIntRange) {
    lmRandomMersenneTwister g(77);
    for (int n : {1, 2, 7, 100, 1000}) {
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            int r = g.randInt(n);
            ASSERT_GE(r, 0);
            ASSERT_LT(r, n);
            seen.insert(r);
        }
        // With 1000 values, 5000 draws are likely to miss a few, so full coverage is asked only of
        // the smaller ranges.
        if (n <= 100) {
            EXPECT_EQ((size_t)n, seen.size()) << "n " << n;
        }
    }
    for (int i = 0; i < 100; ++i) ASSERT_EQ(0, g.randInt(0));
}

// The output is rounded to single precision before scaling: the top 128 outputs become 2^32.
TEST(lmRandomTest, RandIntRoundingCase) {
    lmRandomMersenneTwister g(1);
    // Floats just below 2^32 lie 256 apart: 4294967168 is halfway and rounds up to 2^32, giving 1,
    // while 4294967167 rounds down and gives 0. So randInt(n) can return n itself.
    struct Case {
        u32 output;
        int n;
        int expected;
    } cases[] = {
        {4294967167u, 1, 0}, {4294967168u, 1, 1}, {0xFFFFFFFFu, 1, 1}, {0xFFFFFFFFu, 6, 6},
        {0u, 6, 0},          {0x80000000u, 6, 3}, {0xFFFFFFFFu, 0, 0},
    };
    for (const Case& c : cases) {
        ForceNextOutput(g, c.output);
        EXPECT_EQ(c.expected, g.randInt(c.n)) << c.output << " with n " << c.n;
    }
}

TEST(lmRandomTest, RandFloatRange) {
    lmRandomMersenneTwister g(4357);
    for (int i = 0; i < 10000; ++i) {
        float f = g.randFloat();
        ASSERT_GE(f, 0.0f);
        // The upper bound is included, because the largest outputs round up to 2^32 and scale to
        // exactly 1.
        ASSERT_LE(f, 1.0f);
    }
    ForceNextOutput(g, 0xFFFFFFFFu);
    EXPECT_EQ(1.0f, g.randFloat());
    ForceNextOutput(g, 0u);
    EXPECT_EQ(0.0f, g.randFloat());
    ForceNextOutput(g, 0x80000000u);
    EXPECT_EQ(0.5f, g.randFloat());
}

TEST(lmRandomTest, Deg2Rad) {
    EXPECT_EQ(3.1415927f, lmDeg2Rad(180.0f));
    EXPECT_EQ(-3.1415927f, lmDeg2Rad(-180.0f));
    EXPECT_EQ(0.0f, lmDeg2Rad(0.0f));
}

} // namespace
