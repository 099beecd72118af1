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

// Sets the checksum of every page that lies whole in the bytes (27 header bytes, the segment
// table and the body it gives), so that pages edited on purpose (test fixtures, fuzz inputs)
// pass the framing's check again. Bytes that are not a whole page are left as they are.
void oggSetPageChecksums(Bytes& file);

} // namespace qtools
