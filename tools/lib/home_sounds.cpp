/*
 * Packs one to four sounds into a big-endian archive: an 8-byte header, a 12-byte entry for each
 * sound, then the 16-bit samples in the same order. The whole input is checked first, so bad input
 * throws before output starts.
 */
#include "qtools/home_sounds.h"

#include <stdexcept>
#include <string>

namespace qtools {

Bytes writeHomeSounds(const std::vector<HomeSound>& sounds) {
    if (sounds.empty() || sounds.size() > 4) throw std::invalid_argument("a sound archive holds 1 to 4 sounds");
    bool seen[4] = {};
    for (const HomeSound& s : sounds) {
        if (s.event > 3 || seen[s.event])
            throw std::invalid_argument("sound event " + std::to_string(s.event) + " is unknown or comes twice");
        seen[s.event] = true;
        if (s.rate < 8000 || s.rate > 48000) throw std::invalid_argument("a sound's rate is outside 8000 to 48000 Hz");
        if (s.samples.empty() || s.samples.size() > 48000)
            throw std::invalid_argument("a sound holds 1 to 48000 samples");
    }
    Bytes out = {'Q', 'H', 'S', 'E'};
    putBE16(out, 1);
    putBE16(out, (std::uint16_t)sounds.size());
    // Sample data starts after the table: with two sounds that is 8 + 24 = 32, and if the first
    // holds 100 samples, the second starts at 232.
    std::uint32_t offset = 8 + 12 * (std::uint32_t)sounds.size();
    for (const HomeSound& s : sounds) {
        putBE16(out, s.event);
        putBE16(out, s.rate);
        putBE32(out, offset);
        putBE32(out, (std::uint32_t)s.samples.size());
        offset += 2 * (std::uint32_t)s.samples.size();
    }
    for (const HomeSound& s : sounds)
        for (std::int16_t v : s.samples) putBE16(out, (std::uint16_t)v);
    return out;
}

} // namespace qtools
