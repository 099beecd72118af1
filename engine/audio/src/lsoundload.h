// Helpers of the sample-file loaders: exact reads, byte order, and blocks read whole.
#pragma once
#include "tarko/audio/lsound.h"
#include "tarko/io/liostream.h"
#include "tarko/platform/ltypes.h"

namespace Tarko_lib::lSoundLoad {

inline u16 le16(const u8* p) { return (u16)(p[0] | p[1] << 8); }
inline u32 le32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
inline u16 be16(const u8* p) { return (u16)(p[0] << 8 | p[1]); }
inline u32 be32(const u8* p) { return (u32)p[0] << 24 | (u32)p[1] << 16 | (u32)p[2] << 8 | p[3]; }

// The rates a sample file may give, in Hz, as the Ogg stream holds its own to: outside them the
// voice's 16.16 rate ratio means nothing (from 2097152000 Hz up it wraps to 0, and a one-shot
// that never advances never ends).
constexpr u32 kMaxSampleRate = 192000;
inline bool playableRate(u32 rate) { return rate >= 1 && rate <= kMaxSampleRate; }

inline bool readExact(lIOStreamSeekable* stream, void* data, u32 size) { return stream->Read(data, size) == size; }

// Bytes between the stream's position and its end.
u32 bytesLeft(lIOStreamSeekable* stream);

// size bytes from the stream in a new block (audio memory); null after freeing the block when
// the stream holds fewer. The caller checks size against bytesLeft first, so a size from a
// file never asks for more memory than the file has bytes.
u8* readBlock(lIOStreamSeekable* stream, u32 size);

// A new sound owning data.
lSound* makeSound(lSAMPLE_FORMAT format, u32 frequency, u8* data, u32 size);

} // namespace Tarko_lib::lSoundLoad
