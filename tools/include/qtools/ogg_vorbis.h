// Ogg Vorbis encoding (libvorbisenc) of 16-bit sound, for music cues and test fixtures.
#pragma once
#include <cstddef>
#include <cstdint>

#include "qtools/byte_order.h"
#include "qtools/wav.h"

namespace qtools {

// Variable bit rate at quality -0.1 (smallest) to 1.0 (best). The stream's serial number is
// fixed, so the same sound always gives the same bytes. Throws std::invalid_argument for no
// channels, a rate the encoder refuses, or an unusable quality.
Bytes oggVorbisEncode(const Pcm16& sound, float quality = 0.4f);

} // namespace qtools
