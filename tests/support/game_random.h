// The game's one random generator with known draws: reseeded after its first use (which seeds
// it from the clock), so that a test deals the same puzzles and picks the same cues every run.
#pragma once
#include <initializer_list>
#include <utility>

#include "qlprofile.h"

inline void seedGameRandom(u32 seed) { Tarko_lib::QLProfile::GetRandomGen().seed(seed); }

// Seeds the generator so that its next 15-bit draws, each modulo its n, give the wanted values:
// the first seed from 1 on that does, so that a test can make random choices go its way.
inline void seedGameRandomDrawing(std::initializer_list<std::pair<int, int>> draws) {
    for (u32 seed = 1;; ++seed) {
        seedGameRandom(seed);
        bool all = true;
        for (const auto& [n, wanted] : draws) all = all && Tarko_lib::QLProfile::GetRandomGen().rand() % n == wanted;
        if (all) {
            seedGameRandom(seed);
            return;
        }
    }
}
