// The game's one random generator with known draws: reseeded after its first use (which seeds
// it from the clock), so that a test deals the same puzzles and picks the same cues every run.
#pragma once
#include "qlprofile.h"

inline void seedGameRandom(u32 seed) { Tarko_lib::QLProfile::GetRandomGen().seed(seed); }
