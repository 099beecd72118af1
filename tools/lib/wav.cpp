/*
 * Writes RIFF files, and reads and writes PCM WAV sound. wavWrite builds the format and data
 * chunks and hands them to riffWrite, which frames them; wavRead walks the chunks itself, needs
 * the format before the data and turns 8-bit sound into 16-bit.
 */
#include "qtools/wav.h"

#include <cstring>
#include <stdexcept>

namespace qtools {

Bytes riffWrite(const std::string& form, const std::vector<RiffChunk>& chunks) {
    if (form.size() != 4) throw std::invalid_argument("riffWrite: a form is four characters");
    Bytes out = {'R', 'I', 'F', 'F'};
    putLE32(out, 0);  // the size, set at the end
    out.insert(out.end(), form.begin(), form.end());
    for (const RiffChunk& c : chunks) {
        if (c.id.size() != 4) throw std::invalid_argument("riffWrite: a chunk id is four characters");
        out.insert(out.end(), c.id.begin(), c.id.end());
        putLE32(out, (std::uint32_t)c.data.size());
        out.insert(out.end(), c.data.begin(), c.data.end());
        // Chunks start on even offsets; the pad byte is not in the chunk size written above, but
        // it does count in the file's size.
        if (c.data.size() & 1) out.push_back(0);
    }
    // The RIFF size leaves out its own 8-byte head.
    setLE32(out, 4, (std::uint32_t)(out.size() - 8));
    return out;
}

Bytes wavFormatChunk(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t blockAlign,
                     std::uint16_t bitsPerSample) {
    Bytes f;
    putLE16(f, tag);
    putLE16(f, channels);
    putLE32(f, rate);
    // Bytes a second: 16-bit stereo at 48000 gives 48000 * 4 = 192000.
    putLE32(f, rate * blockAlign);
    putLE16(f, blockAlign);
    putLE16(f, bitsPerSample);
    return f;
}

Bytes wavWrite(const Pcm16& sound) {
    Bytes data;
    for (std::int16_t s : sound.samples) putLE16(data, (std::uint16_t)s);
    std::uint16_t align = (std::uint16_t)(sound.channels * 2);
    return riffWrite("WAVE", {{"fmt ", wavFormatChunk(1, (std::uint16_t)sound.channels, sound.rate, align, 16)},
                              {"data", data}});
}

Pcm16 wavRead(const Bytes& file) {
    auto fail = [](const char* why) { return std::runtime_error(std::string("not a PCM WAV file: ") + why); };
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) || std::memcmp(file.data() + 8, "WAVE", 4))
        throw fail("no RIFF WAVE header");
    Pcm16 out;
    unsigned bits = 0;
    bool haveFormat = false, haveData = false;
    std::size_t pos = 12;
    while (pos + 8 <= file.size()) {
        std::string id(file.begin() + (long)pos, file.begin() + (long)pos + 4);
        std::uint32_t size = getLE32(&file[pos + 4]);
        pos += 8;
        // Compared with what is left rather than added to pos, so a huge size cannot overflow the
        // test.
        if (size > file.size() - pos) throw fail("a chunk runs past the end of the file");
        const std::uint8_t* p = &file[pos];
        if (id == "fmt ") {
            if (size < 16) throw fail("a short format chunk");
            std::uint16_t tag = getLE16(p);
            out.channels = getLE16(p + 2);
            out.rate = getLE32(p + 4);
            bits = getLE16(p + 14);
            // An extensible format keeps its real tag in the first two bytes of the sub-format
            // GUID, at byte 24.
            if (tag == 0xFFFE && size >= 40) tag = getLE16(p + 24);
            if (tag != 1) throw fail("not PCM");
            if (out.channels == 0 || out.rate == 0) throw fail("no channels or a rate of 0");
            if (bits != 8 && bits != 16) throw fail("only 8 and 16 bits are read");
            haveFormat = true;
        } else if (id == "data" && !haveData) {
            if (!haveFormat) throw fail("the data comes before the format");
            std::size_t n = size / (bits / 8);
            // Drops a cut last frame: 5 samples of stereo become 4.
            n -= n % out.channels;
            // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768 and 255 becomes
            // 32512.
            for (std::size_t i = 0; i < n; ++i)
                out.samples.push_back(bits == 16 ? (std::int16_t)getLE16(p + 2 * i) : (std::int16_t)((p[i] - 128) * 256));
            haveData = true;
        }
        pos += size + (size & 1);
    }
    if (!haveData) throw fail("no data");
    return out;
}

} // namespace qtools
