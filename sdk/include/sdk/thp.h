// THP movie decoding: a movie frame's picture and sound components.
//
// The file around them (header, component records, frames) is read by the movie player; these
// functions decode one component each. Every size the decoders rely on is given to them, so a
// damaged component is refused (or cut short) and never makes them read or write outside the
// memory they were given.
//
// Picture (video component): a JPEG in the YCbCr colour space with 4:2:0 subsampling (one
// Cb and one Cr sample per 2x2 pixels), of exactly the movie's picture size; width a multiple
// of 16, height a multiple of 8. It decodes into three 8-bit planes in the graphics
// processor's I8 texture layout (tiles of 8x4 pixels, 32 bytes each, left to right then top to
// bottom; inside a tile row after row): Y at width x height, U (Cb) and V (Cr) at half width
// and half height. Sample values are the JPEG's own (full range, 128 for no colour).
//
// Sound (audio component): one track, all numbers big-endian:
//   offset 0  u32   pairs: the sample pairs of this frame's sound
//   offset 4  u16   channels: 1 (mono, played on both sides) or 2 (left, right)
//   offset 6  u16   0
//   offset 8  s16 x pairs x channels: the samples, interleaved for two channels
// A movie's tracks stand one behind the other in the component, each as long as the size word
// of the frame says (padding after the samples is allowed). The sound is played pair for pair
// at the output's rate (32000 pairs a second): the writer resamples to that.
#pragma once
#include "sdk/types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define THP_VIDEO_OK 0
#define THP_VIDEO_ERROR_ARGUMENT 1 // a null plane, an empty component, or a size not allowed
#define THP_VIDEO_ERROR_DATA 2     // not a JPEG the decoder can read, or damaged beyond it
#define THP_VIDEO_ERROR_FORMAT 3   // not YCbCr 4:2:0
#define THP_VIDEO_ERROR_SIZE 4     // the picture is not the movie's size

#define THP_AUDIO_HEADER_SIZE 8

// Starts the decoders. Answers TRUE when the JPEG library can be used.
BOOL THPInit(void);

// Decodes the video component (size bytes at file) into the three planes of a width x height
// picture. work is the player's work area, not needed on the host (each thread keeps its own
// decoder). Answers THP_VIDEO_OK or an error above; after an error the planes hold no picture
// worth showing. A JPEG with recoverable damage (a truncated scan, say) still decodes.
s32 THPVideoDecode(const void* file, u32 size, u8* tileY, u8* tileU, u8* tileV, u32 width, u32 height,
                   void* work);

// Decodes one sound track (size bytes at audioFrame) into interleaved 16-bit stereo pairs in the
// processor's order at audioBuffer, at most maxPairs of them. Answers the pairs written: 0 for a
// track that is malformed (too short for its count, or neither mono nor stereo). flag is
// accepted and ignored.
u32 THPAudioDecode(s16* audioBuffer, const u8* audioFrame, u32 size, u32 maxPairs, s32 flag);

#ifdef __cplusplus
}
#endif
