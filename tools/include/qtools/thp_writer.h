// THP movies: pictures and sound in the movie file the engine's movie player reads.
//
// The file, all numbers big-endian:
//   0    header, 48 bytes: "THP\0", version 0x00011000, the largest frame's size, the most
//        sound pairs in one frame, the frame rate (f32), the frame count, frame 0's size, the
//        bytes of all frames, the offsets of the component record, of the frame-offset table
//        (0 when there is none) and of frame 0, and the offset of the last frame
//   48   the component record: the component count and 16 kind bytes (0 picture, 1 sound),
//        then per component its information: picture width, height and type (0, progressive);
//        sound channels, rate (32000), total pairs and track count
//   ...  the frame-offset table (optional): per frame, the offset from frame 0 at which the
//        next frame begins
//   ...  the frames, from a 32-byte boundary, each directly behind the one before and padded to
//        a multiple of 32 bytes: the size of the next frame (in the last, of frame 0), the size
//        of the one before (in frame 0, of the last), each component's size, then the
//        components: the picture, then the sound
//
// The picture is a JPEG in YCbCr 4:2:0 of the movie's size (width a multiple of 16, height a
// multiple of 8). The sound component holds the tracks one behind the other, each as long as
// the component's size word, each laid out as:
//   u32 pairs in this frame, u16 channels (1 or 2), u16 0, then pairs x channels s16 samples,
//   interleaved, padded with zeros to the track's length (a multiple of 4 bytes).
// Sound plays pair for pair at 32000 pairs a second, so the writer resamples every track to
// that rate; frame k carries the pairs from round(k x 32000 / rate) up to those of frame k + 1.
// A movie whose sound is shorter than its pictures has frames with 0 pairs at its end; sound
// beyond the last frame is dropped.
#pragma once
#include <string>
#include <vector>

#include "qtools/byte_order.h"
#include "qtools/image.h"
#include "qtools/wav.h"

namespace qtools {

constexpr std::uint32_t kThpVersion = 0x00011000;
constexpr std::uint32_t kThpSoundRate = 32000;
constexpr std::size_t kThpHeaderSize = 48;

struct ThpMovie {
    std::vector<Image> frames;   // all of one size; alpha is ignored
    float frameRate = 29.97f;    // pictures a second
    std::vector<Pcm16> tracks;   // none for a silent movie; all with the same channel count
    bool offsetTable = true;     // write the frame-offset table (needed to start past frame 0)
    int quality = 85;            // JPEG quality, 1 to 100
};

// The movie file. Throws std::runtime_error, naming the fault, for a movie with no frames,
// frames of different or unsuitable sizes, a rate that is not a positive number, tracks of
// different channel counts or of more than two channels, or a bad quality.
Bytes writeThp(const ThpMovie& movie);

// One picture as the movie stores it: a JPEG in YCbCr 4:2:0.
Bytes thpEncodePicture(const Image& image, int quality);

// A sound at another rate, by linear interpolation (channels kept).
Pcm16 resamplePcm16(const Pcm16& sound, std::uint32_t rate);

} // namespace qtools
