// LZSS decoding, bounded by the input and the output.
#include "framework/lzssdecode.h"

#include <string.h>

namespace Tarko_lib {

namespace {
constexpr unsigned kWindowSize = 4096;
constexpr unsigned kWindowMask = kWindowSize - 1;
constexpr unsigned kWindowStart = 4078;  // 0xFEE: first write position; bytes before it are 0xFF
} // namespace

unsigned LZSSDecode(void* dst, unsigned dstLen, const void* src, unsigned srcLen) {
    unsigned char window[kWindowSize];
    memset(window, 0xFF, kWindowStart);
    // Never referred to before they are written; zero keeps the output deterministic anyway.
    memset(window + kWindowStart, 0, kWindowSize - kWindowStart);

    unsigned char* out = (unsigned char*)dst;
    const unsigned char* in = (const unsigned char*)src;
    const unsigned char* inEnd = in + srcLen;
    unsigned written = 0;
    unsigned w = kWindowStart;

    while (in < inEnd && written < dstLen) {
        unsigned flags = *in++;

        // Fast path: eight literals, wholly inside input, output and window.
        if (flags == 0xFF && inEnd - in >= 8 && dstLen - written >= 8) {
            memcpy(out + written, in, 8);
            if (w <= kWindowSize - 8) {
                memcpy(window + w, in, 8);
                w = (w + 8) & kWindowMask;
            } else {
                for (int i = 0; i < 8; ++i) {
                    window[w] = in[i];
                    w = (w + 1) & kWindowMask;
                }
            }
            in += 8;
            written += 8;
            continue;
        }

        for (int bit = 0; bit < 8 && in < inEnd && written < dstLen; ++bit, flags >>= 1) {
            if (flags & 1) {
                unsigned char c = *in++;
                out[written++] = c;
                window[w] = c;
                w = (w + 1) & kWindowMask;
                continue;
            }
            if (inEnd - in < 2) {
                // A reference cut in two by the end of the input.
                in = inEnd;
                break;
            }
            unsigned b0 = in[0], b1 = in[1];
            in += 2;
            unsigned pos = b0 | ((b1 & 0xF0) << 4);
            unsigned len = (b1 & 0x0F) + 3;
            if (len > dstLen - written) len = dstLen - written;
            // Byte by byte: a reference may overlap the bytes it produces.
            for (unsigned i = 0; i < len; ++i) {
                unsigned char c = window[pos];
                pos = (pos + 1) & kWindowMask;
                out[written++] = c;
                window[w] = c;
                w = (w + 1) & kWindowMask;
            }
        }
    }
    return written;
}

} // namespace Tarko_lib
