// DSP-ADPCM encoding: mono 16-bit PCM into the sound-effect file the engine loads.
//
// The file is a 96-byte big-endian header then the sample data in 8-byte frames: one header
// byte (predictor index in the high nibble, scale in the low) and 14 four-bit samples, high
// nibble first. A sample decodes as
//     y = clamp16(((n << scale) * 2048 + 1024 + c1 * y1 + c2 * y2) >> 11)
// with (c1, c2) the frame's coefficient pair (signed 4.11) and y1, y2 the two samples before.
// Addresses in the header count nibbles from the start of the data: sample i lies at
// (i / 14) * 16 + 2 + i % 14.
//
// Header: 0 sample count, 4 nibble count, 8 sample rate, 12 loop flag (u16), 14 format (u16,
// 0), 16 loop start, 20 loop end (the last sample played), 24 initial address (2), 28 eight
// coefficient pairs (s16 x 16), 60 gain, 62 initial predictor/scale, 64 and 66 initial
// history, 68 loop predictor/scale, 70 and 72 loop history, 74 padding to 96.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "qtools/byte_order.h"

namespace qtools {

constexpr std::size_t kDspHeaderSize = 96;
constexpr unsigned kDspSamplesPerFrame = 14;
constexpr unsigned kDspBytesPerFrame = 8;

struct DspLoop {
    bool enabled = false;
    std::uint32_t start = 0;  // first sample of the loop
    std::uint32_t end = 0;    // last sample of the loop (inclusive)
};

// The nibble address of sample i.
constexpr std::uint32_t dspNibbleAddress(std::uint32_t i) {
    return i / kDspSamplesPerFrame * 16 + 2 + i % kDspSamplesPerFrame;
}

// Encodes count samples (at least one) at the given rate. Throws std::invalid_argument for no
// samples, a rate of 0 or a loop that does not lie inside the sound. The same input always
// gives the same bytes.
Bytes dspAdpcmEncode(const std::int16_t* pcm, std::size_t count, std::uint32_t rate, const DspLoop& loop = {});
inline Bytes dspAdpcmEncode(const std::vector<std::int16_t>& pcm, std::uint32_t rate, const DspLoop& loop = {}) {
    return dspAdpcmEncode(pcm.data(), pcm.size(), rate, loop);
}

} // namespace qtools
