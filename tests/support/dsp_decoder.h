// A plain DSP-ADPCM decoder written from the format's rule (qtools/dsp_adpcm.h), apart from the
// encoder and from the mixer, to check what the encoder wrote.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "qtools/byte_order.h"
#include "qtools/dsp_adpcm.h"

// Decodes count samples of a DSP file (header and data) from its initial context.
inline std::vector<int> decodeDsp(const qtools::Bytes& f, size_t count) {
    auto clamp16 = [](long long v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : (int)v; };
    std::vector<int> out;
    int y1 = (short)qtools::getBE16(&f[64]), y2 = (short)qtools::getBE16(&f[66]);
    for (size_t i = 0; i < count; ++i) {
        size_t frame = i / 14, k = i % 14;
        const uint8_t* p = &f[qtools::kDspHeaderSize + frame * 8];
        int ps = p[0], c1 = (short)qtools::getBE16(&f[28 + 4 * (ps >> 4)]), c2 = (short)qtools::getBE16(&f[30 + 4 * (ps >> 4)]);
        int n = (k & 1) ? (p[1 + k / 2] & 0xF) : (p[1 + k / 2] >> 4);
        if (n >= 8) n -= 16;
        int y = clamp16((((long long)n << (ps & 0xF)) * 2048 + 1024 + (long long)c1 * y1 + (long long)c2 * y2) >> 11);
        out.push_back(y);
        y2 = y1;
        y1 = y;
    }
    return out;
}
