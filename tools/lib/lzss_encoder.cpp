// Greedy LZSS with hash chains over the window's history.
//
// The encoder works on a virtual history: the 4078 prefill bytes (0xFF) followed by the input.
// History index y sits at window position y & 4095, and a match at distance x - y of 1 to 4096
// reads, byte by byte, exactly what the decoder's window holds at that moment. Indices below 0
// (window positions 4078-4095 before they are written) are never candidates.
#include "qtools/lzss_encoder.h"

#include <cstdint>
#include <vector>

namespace qtools {

namespace {

constexpr unsigned kHashBits = 14;
constexpr unsigned kHashSize = 1u << kHashBits;
constexpr int kMaxChain = 512;

inline unsigned hash3(const std::uint8_t* p) {
    return ((p[0] << 10) ^ (p[1] << 5) ^ p[2]) & (kHashSize - 1);
}

struct GroupWriter {
    Bytes& out;
    std::size_t flagAt = 0;
    int items = 8;

    void item(bool literal) {
        if (items == 8) {
            flagAt = out.size();
            out.push_back(0);
            items = 0;
        }
        if (literal) out[flagAt] |= (std::uint8_t)(1u << items);
        ++items;
    }
};

} // namespace

Bytes lzssEncode(const void* data, std::size_t size) {
    const std::uint8_t* input = (const std::uint8_t*)data;
    std::vector<std::uint8_t> history;
    history.reserve(kLzssWindowStart + size);
    history.assign(kLzssWindowStart, 0xFF);
    if (size) history.insert(history.end(), input, input + size);
    const std::size_t total = history.size();

    std::vector<std::int64_t> head(kHashSize, -1);
    std::vector<std::int64_t> prev(total, -1);
    std::size_t inserted = 0;  // history indices below this are in the chains
    auto insertUpTo = [&](std::size_t end) {
        for (; inserted < end; ++inserted) {
            if (inserted + 2 >= total) continue;
            unsigned h = hash3(&history[inserted]);
            prev[inserted] = head[h];
            head[h] = (std::int64_t)inserted;
        }
    };

    Bytes out;
    GroupWriter groups{out};
    std::size_t x = kLzssWindowStart;
    while (x < total) {
        insertUpTo(x);
        std::size_t maxLen = total - x < kLzssMaxMatch ? total - x : kLzssMaxMatch;
        std::size_t bestLen = 0, bestPos = 0;
        if (maxLen >= kLzssMinMatch) {
            std::int64_t y = head[hash3(&history[x])];
            std::int64_t oldest = (std::int64_t)x - (std::int64_t)kLzssWindowSize;
            for (int chain = 0; y >= 0 && y >= oldest && chain < kMaxChain; ++chain, y = prev[(std::size_t)y]) {
                std::size_t len = 0;
                while (len < maxLen && history[(std::size_t)y + len] == history[x + len]) ++len;
                if (len > bestLen) {
                    bestLen = len;
                    bestPos = (std::size_t)y;
                    if (len == maxLen) break;
                }
            }
        }
        if (bestLen >= kLzssMinMatch) {
            unsigned pos = (unsigned)(bestPos & (kLzssWindowSize - 1));
            groups.item(false);
            out.push_back((std::uint8_t)pos);
            out.push_back((std::uint8_t)(((pos >> 4) & 0xF0) | (unsigned)(bestLen - kLzssMinMatch)));
            x += bestLen;
        } else {
            groups.item(true);
            out.push_back(history[x]);
            ++x;
        }
    }
    return out;
}

} // namespace qtools
