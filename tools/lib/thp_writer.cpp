// The THP movie writer. See thp_writer.h for the layout.
#include "qtools/thp_writer.h"

#include <math.h>
#include <string.h>
#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace qtools {

namespace {

void putF32(Bytes& out, float v) {
    std::uint32_t bits;
    // Copies the bits rather than converting the value, so the float itself is stored, most
    // significant byte first.
    memcpy(&bits, &v, 4);
    putBE32(out, bits);
}

void pad(Bytes& out, std::size_t multiple) {
    while (out.size() % multiple) out.push_back(0);
}

// Pairs of the sound that belong to frame k.
std::size_t frameStart(std::size_t k, float rate) {
    // Worked out from k each time, so rounding does not add up over the movie, and a frame ends
    // exactly where the next begins. At 32000 pairs a second and 30 frames, the starts would be 0,
    // 1067, 2133 and 3200.
    return (std::size_t)llround((double)k * kThpSoundRate / rate);
}

Bytes soundTrack(const Pcm16& sound, std::size_t first, std::size_t end, std::size_t length) {
    Bytes out;
    std::size_t frames = sound.frames();
    // Both ends are held to the track's length, so a frame after its end gets a count of 0 and
    // silence, not a read past the samples.
    std::size_t from = first < frames ? first : frames;
    std::size_t to = end < frames ? end : frames;
    putBE32(out, (std::uint32_t)(to - from));
    putBE16(out, (std::uint16_t)sound.channels);
    putBE16(out, 0);
    for (std::size_t i = from * sound.channels; i < to * sound.channels; ++i) putBE16(out, (std::uint16_t)sound.samples[i]);
    // Fills up to the size all tracks of the frame share; the caller takes length from the
    // unclamped span, so no sample is cut off.
    out.resize(length, 0);
    return out;
}

} // namespace

Pcm16 resamplePcm16(const Pcm16& sound, std::uint32_t rate) {
    // Equal rates and an empty track need no interpolation; the copy just gets the new rate.
    if (sound.rate == rate || sound.frames() == 0) {
        Pcm16 same = sound;
        same.rate = rate;
        return same;
    }
    Pcm16 out;
    out.channels = sound.channels;
    out.rate = rate;
    const std::size_t inFrames = sound.frames();
    const std::size_t outFrames = (std::size_t)((double)inFrames * rate / sound.rate);
    out.samples.resize(outFrames * sound.channels);
    for (std::size_t i = 0; i < outFrames; ++i) {
        // Linear interpolation between the input frames on either side: for a source at half the
        // wanted rate, output 3 sits at 1.5, halfway between frames 1 and 2.
        double pos = (double)i * sound.rate / rate;
        std::size_t a = (std::size_t)pos;
        std::size_t b = a + 1 < inFrames ? a + 1 : a;
        double t = pos - (double)a;
        for (unsigned c = 0; c < sound.channels; ++c) {
            double v = sound.samples[a * sound.channels + c] * (1 - t) + sound.samples[b * sound.channels + c] * t;
            out.samples[i * sound.channels + c] = (std::int16_t)lround(v);
        }
    }
    return out;
}

Bytes thpEncodePicture(const Image& image, int quality) {
    std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitCompress(), tjDestroy);
    if (!tj) throw std::runtime_error("cannot start the JPEG encoder");
    // Starting from null lets TurboJPEG allocate the buffer, which must go back through tjFree on
    // both paths. The pitch of 0 in the call means rows without gaps.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    if (tjCompress2(tj.get(), image.pixels.data(), (int)image.width, 0, (int)image.height, TJPF_RGBA, &jpeg, &size,
                    TJSAMP_420, quality, TJFLAG_ACCURATEDCT) != 0) {
        // Copied while the handle is still there, as the message belongs to it.
        std::string why = tjGetErrorStr2(tj.get());
        tjFree(jpeg);
        throw std::runtime_error("cannot encode a picture: " + why);
    }
    Bytes out(jpeg, jpeg + size);
    tjFree(jpeg);
    return out;
}

Bytes writeThp(const ThpMovie& movie) {
    if (movie.frames.empty()) throw std::runtime_error("a movie needs at least one picture");
    const unsigned width = movie.frames[0].width, height = movie.frames[0].height;
    if (!width || !height || width % 16 || height % 8 || width > 4096 || height > 4096) {
        throw std::runtime_error("the picture size " + std::to_string(width) + "x" + std::to_string(height) +
                                 " is not a multiple of 16x8 up to 4096x4096");
    }
    for (const Image& f : movie.frames) {
        if (f.width != width || f.height != height) throw std::runtime_error("the pictures differ in size");
    }
    // Written as a negation so that NaN fails too.
    if (!(movie.frameRate > 0) || !isfinite(movie.frameRate)) throw std::runtime_error("the frame rate must be positive");
    if (movie.quality < 1 || movie.quality > 100) throw std::runtime_error("the JPEG quality must be 1 to 100");
    std::vector<Pcm16> tracks;
    // One channel count and one block size serve all tracks, so they must agree in channels;
    // resampling brings them to one rate.
    for (const Pcm16& t : movie.tracks) {
        if (t.channels < 1 || t.channels > 2) throw std::runtime_error("a sound track must be mono or stereo");
        if (t.channels != movie.tracks[0].channels) throw std::runtime_error("the sound tracks differ in channels");
        tracks.push_back(resamplePcm16(t, kThpSoundRate));
    }
    const bool sound = !tracks.empty();
    const std::size_t numFrames = movie.frames.size();

    // The frames.
    std::vector<Bytes> frames;
    std::uint32_t maxPairs = 0;
    for (std::size_t k = 0; k < numFrames; ++k) {
        Bytes picture = thpEncodePicture(movie.frames[k], movie.quality);
        pad(picture, 4);
        Bytes soundData;
        std::uint32_t trackSize = 0;
        if (sound) {
            const std::size_t first = frameStart(k, movie.frameRate), end = frameStart(k + 1, movie.frameRate);
            maxPairs = std::max(maxPairs, (std::uint32_t)(end - first));
            // An 8-byte head and 2 bytes a sample, rounded up to 4: 1067 mono pairs give 8 + 2134
            // = 2142, stored as 2144.
            trackSize = (std::uint32_t)(8 + (end - first) * tracks[0].channels * 2 + 3) & ~3u;
            for (const Pcm16& t : tracks) {
                Bytes one = soundTrack(t, first, end, trackSize);
                soundData.insert(soundData.end(), one.begin(), one.end());
            }
        }
        Bytes frame;
        putBE32(frame, 0);  // the next frame's size, below
        putBE32(frame, 0);  // the previous frame's size, below
        putBE32(frame, (std::uint32_t)picture.size());
        if (sound) putBE32(frame, trackSize);
        frame.insert(frame.end(), picture.begin(), picture.end());
        frame.insert(frame.end(), soundData.begin(), soundData.end());
        // With each frame a multiple of 32 long and the movie data starting on one, the frames all
        // start on such a boundary.
        pad(frame, 32);
        frames.push_back(std::move(frame));
    }
    std::uint32_t bufSize = 0, movieDataSize = 0;
    for (std::size_t k = 0; k < numFrames; ++k) {
        // The neighbours wrap round, so the last frame names the first as its next, and a single
        // frame names itself. This needs the sizes of finished frames, hence a second loop.
        setBE32(frames[k], 0, (std::uint32_t)frames[(k + 1) % numFrames].size());
        setBE32(frames[k], 4, (std::uint32_t)frames[(k + numFrames - 1) % numFrames].size());
        bufSize = std::max(bufSize, (std::uint32_t)frames[k].size());
        movieDataSize += (std::uint32_t)frames[k].size();
    }

    // The component record and the information records.
    Bytes comp;
    putBE32(comp, sound ? 2 : 1);
    // Sixteen component slots: 0 for the picture, 1 for the sound, 0xFF for an empty one.
    for (int i = 0; i < 16; ++i) comp.push_back(i == 0 ? 0 : i == 1 && sound ? 1 : 0xFF);
    putBE32(comp, width);
    putBE32(comp, height);
    putBE32(comp, 0);
    if (sound) {
        std::size_t total = 0;
        for (const Pcm16& t : tracks) total = std::max(total, t.frames());
        // Sound past the last picture is in no frame, so it is not counted either.
        total = std::min(total, frameStart(numFrames, movie.frameRate));
        putBE32(comp, tracks[0].channels);
        putBE32(comp, kThpSoundRate);
        putBE32(comp, (std::uint32_t)total);
        putBE32(comp, (std::uint32_t)tracks.size());
    }

    const std::uint32_t compOffset = kThpHeaderSize;
    std::uint32_t offsetTableOffset = 0;
    std::size_t next = compOffset + comp.size();
    if (movie.offsetTable) {
        // Rounds up to 32, as in 100 to 128. The offsets are worked out before the bytes are
        // written, so they must follow the same sizes and paddings as the output below, and
        // kThpHeaderSize must equal the bytes of the header fields.
        next = (next + 31) & ~(std::size_t)31;
        offsetTableOffset = (std::uint32_t)next;
        next += 4 * numFrames;
    }
    const std::uint32_t movieDataOffset = (std::uint32_t)((next + 31) & ~(std::size_t)31);

    Bytes out = {'T', 'H', 'P', 0};
    putBE32(out, kThpVersion);
    putBE32(out, bufSize);
    putBE32(out, maxPairs);
    putF32(out, movie.frameRate);
    putBE32(out, (std::uint32_t)numFrames);
    putBE32(out, (std::uint32_t)frames[0].size());
    putBE32(out, movieDataSize);
    putBE32(out, compOffset);
    putBE32(out, offsetTableOffset);
    putBE32(out, movieDataOffset);
    // Start of the last frame, counted from the head of the file.
    putBE32(out, movieDataOffset + movieDataSize - (std::uint32_t)frames.back().size());
    out.insert(out.end(), comp.begin(), comp.end());
    if (movie.offsetTable) {
        pad(out, 32);
        std::uint32_t end = 0;
        for (const Bytes& f : frames) {
            // Each entry is a frame's end measured from the start of the movie data, which is
            // where the next frame begins.
            end += (std::uint32_t)f.size();
            putBE32(out, end);
        }
    }
    pad(out, 32);
    for (const Bytes& f : frames) out.insert(out.end(), f.begin(), f.end());
    return out;
}

} // namespace qtools
