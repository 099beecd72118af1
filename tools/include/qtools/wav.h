// RIFF files and WAV sound: a chunk writer (any chunks, in any order, each padded to an even
// size) and a plain 16-bit PCM WAV reader and writer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "qtools/byte_order.h"

namespace qtools {

struct RiffChunk {
    std::string id;  // four characters
    Bytes data;
};

// "RIFF", the size, the form ("WAVE") and the chunks; an odd chunk gets a pad byte that its
// size does not count.
Bytes riffWrite(const std::string& form, const std::vector<RiffChunk>& chunks);

// The 16 bytes of a WAV format chunk.
Bytes wavFormatChunk(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t blockAlign,
                     std::uint16_t bitsPerSample);

// Interleaved 16-bit sound.
struct Pcm16 {
    unsigned channels = 1;
    std::uint32_t rate = 32000;
    std::vector<std::int16_t> samples;  // frame after frame
    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
};

Bytes wavWrite(const Pcm16& sound);

// Reads PCM WAV (tag 1, or extensible with the PCM sub-format) of 8 or 16 bits into 16-bit
// samples. Throws std::runtime_error, naming the fault, for anything else or a damaged file.
Pcm16 wavRead(const Bytes& file);

} // namespace qtools
