// The engine's pseudo-random generator (MT19937 with its published constants, seeding by one
// 32-bit value and tempering) and the degree-to-radian conversion.
#pragma once
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

class lmRandomMersenneTwister {
public:
    static constexpr int N = 624;
    static constexpr int M = 397;
    static constexpr u32 kMatrix = 0x9908B0DFu;
    static constexpr u32 kUpperMask = 0x80000000u;
    static constexpr u32 kLowerMask = 0x7FFFFFFFu;

    // 4357: the seed the game's generator starts from before it is reseeded.
    explicit lmRandomMersenneTwister(u32 seedValue = 4357) { seed(seedValue); }

    void seed(u32 s) {
        origseed = s;
        state[0] = s;
        for (u32 i = 1; i < (u32)N; ++i) state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
        reload();
    }

    // The next tempered 32-bit output.
    u32 randU32() {
        if (left == 0) reload();
        --left;
        u32 y = *pNext++;
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }

    // 0..32767: the low 15 bits of the next output.
    int rand() { return (int)(randU32() & 0x7FFF); }

    // 0..n-1, computed in single precision. The output is rounded to float first, so the top
    // 128 outputs (4294967168 and above) become 2^32 and give n itself: callers that need an
    // index below n must map n to 0.
    int randInt(int n) {
        float scale = (float)n / 4294967296.0f;
        float r = (float)randU32();
        return (int)(scale * r);
    }

    // 0.0 to 1.0 inclusive: the largest outputs round to exactly 1.0 in single precision.
    float randFloat() { return (float)randU32() * (1.0f / 4294967296.0f); }

    u32 origseed;
    u32 state[N];
    u32* pNext;
    u32 left;

private:
    // Twists all N words at once.
    void reload() {
        for (int k = 0; k < N; ++k) {
            u32 y = (state[k] & kUpperMask) | (state[(k + 1) % N] & kLowerMask);
            state[k] = state[(k + M) % N] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
        }
        left = N;
        pNext = state;
    }
};

inline float lmDeg2Rad(float degrees) { return degrees * 0.017453292f; }

} // namespace Tarko_lib
