// The generators' random numbers: a 64-bit Mersenne Twister started from a seed spread by
// splitmix64, so that neighbouring seeds start far apart. Only raw outputs are used (never the
// library's distributions, whose results differ between implementations), so a seed gives the
// same puzzles everywhere.
#pragma once
#include <cstdint>
#include <random>

namespace qtools {

inline std::mt19937_64 seededGenerator(std::uint64_t seed) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return std::mt19937_64(z ^ (z >> 31));
}

} // namespace qtools
