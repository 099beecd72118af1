// The LZSS decoder against a plain reference decoder, on any bytes. The first two bytes of an
// input give the output room (little-endian), the rest is the compressed stream.
#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "framework/lzssdecode.h"
#include "fuzz_support.h"

namespace {

// One item at a time, the window indexed modulo its size, every bound tested where it applies.
std::vector<uint8_t> referenceDecode(const uint8_t* src, size_t size, size_t room) {
    uint8_t window[4096];
    memset(window, 0xFF, 4078);
    memset(window + 4078, 0, 4096 - 4078);
    size_t w = 4078, at = 0;
    std::vector<uint8_t> out;
    while (at < size && out.size() < room) {
        unsigned flags = src[at++];
        for (int bit = 0; bit < 8 && at < size && out.size() < room; ++bit) {
            if (flags >> bit & 1) {
                out.push_back(src[at]);
                window[w] = src[at++];
                w = (w + 1) % 4096;
            } else if (size - at < 2) {
                at = size;
            } else {
                size_t pos = src[at] | (src[at + 1] & 0xF0) << 4;
                size_t length = (src[at + 1] & 0x0F) + 3u;
                at += 2;
                for (size_t k = 0; k < length && out.size() < room; ++k) {
                    uint8_t c = window[(pos + k) % 4096];
                    out.push_back(c);
                    window[w] = c;
                    w = (w + 1) % 4096;
                }
            }
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    unsigned room = data[0] | data[1] << 8;
    // Exact-size blocks, so that the sanitizer sees any access beyond either end.
    std::unique_ptr<uint8_t[]> src(new uint8_t[size - 2]);
    memcpy(src.get(), data + 2, size - 2);
    std::unique_ptr<uint8_t[]> dst(new uint8_t[room]);
    unsigned written = Tarko_lib::LZSSDecode(dst.get(), room, src.get(), (unsigned)(size - 2));

    std::vector<uint8_t> expected = referenceDecode(src.get(), size - 2, room);
    quorlinfuzz::expect(written == expected.size(), "the decoder wrote a different number of bytes");
    quorlinfuzz::expect(written == 0 || memcmp(dst.get(), expected.data(), written) == 0,
                        "the decoder wrote different bytes");
    return 0;
}
