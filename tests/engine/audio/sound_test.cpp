// The sample-file loaders: what each accepts, and a table of damaged files that each refuses.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "qtools/byte_order.h"
#include "qtools/dsp_adpcm.h"
#include "qtools/wav.h"
#include "tarko/audio/lsound.h"
#include "tarko/io/lmemoryiostream.h"

namespace {

using namespace Tarko_lib;
using qtools::Bytes;

// Cuts a good file short. n may not exceed the size of b.
Bytes head(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + (long)n); }

// The stream reads from this function's own copy of the bytes, which dies on return, so the sound
// may not point into it. Returns null for a refused file, otherwise a sound the caller deletes.
lSound* import(Bytes bytes, const char* name) {
    lMemoryIOStream stream(bytes.data(), (u32)bytes.size(), L_IO_ACCESS_READ);
    return lSound::Import(&stream, name);
}

// DSP-ADPCM packs 14 samples into a frame of 8 bytes, so 28 samples make two frames behind the
// 96-byte header.
Bytes dsp(size_t samples, u32 rate = 32000) { return qtools::dspAdpcmEncode(std::vector<int16_t>(samples, 100), rate); }

// The defaults make a file that loads, and a test changes the argument it wants wrong. bodySize is
// what the header claims and bodyBytes what really follows, so the two can be made to disagree.
Bytes ads(u32 magicSize = 24, u32 interleave = 512, u32 channels = 2, u32 rate = 48000, u32 bodySize = 64,
          size_t bodyBytes = 64, const char* bodyId = "SSbd") {
    Bytes b = {'S', 'S', 'h', 'd'};
    // 24 is the size of the six 32-bit words that follow, up to the body's identifier.
    qtools::putLE32(b, magicSize);
    qtools::putLE32(b, 0x10);
    qtools::putLE32(b, rate);
    qtools::putLE32(b, channels);
    qtools::putLE32(b, interleave);
    qtools::putLE32(b, 0);
    qtools::putLE32(b, 0);
    b.insert(b.end(), bodyId, bodyId + 4);
    qtools::putLE32(b, bodySize);
    b.resize(b.size() + bodyBytes, 0);
    return b;
}

// The rate is big-endian at byte 16, and the data follows a 48-byte header.
Bytes vag(u32 rate, size_t dataBytes = 32) {
    Bytes b = {'V', 'A', 'G', 'p'};
    b.resize(16, 0);
    qtools::putBE32(b, rate);
    b.resize(48 + dataBytes, 0);
    return b;
}

// The type is at byte 24, the little-endian rate at byte 26, and the data begins at byte 36.
Bytes swav(u8 type, u16 rate, size_t dataBytes = 20) {
    Bytes b = {'S', 'W', 'A', 'V'};
    b.resize(24, 0);
    b.push_back(type);
    b.push_back(0);
    qtools::putLE16(b, rate);
    b.resize(36 + dataBytes, 0);
    return b;
}

// Writes the chunks in the order given, which lets a test put the data before the format or leave
// one out.
Bytes wav(std::vector<qtools::RiffChunk> chunks) { return qtools::riffWrite("WAVE", chunks); }
qtools::RiffChunk fmt(u16 tag, u16 channels, u32 rate, u16 align, u16 bits) {
    return {"fmt ", qtools::wavFormatChunk(tag, channels, rate, align, bits)};
}
qtools::RiffChunk data(size_t n) { return {"data", Bytes(n, 0x11)}; }

// The extensible format: 16 bytes as usual, then extension size, valid bits, mask, sub-format.
qtools::RiffChunk extensible(u16 channels, u16 container, u16 valid, u32 subFormat, u8 guidByte = 0x00) {
    // The block align follows from the container size, not from the valid bits: one channel in 32
    // bits gives 4 bytes.
    qtools::RiffChunk c = fmt(0xFFFE, channels, 44100, (u16)(channels * container / 8), container);
    // 22 bytes follow this field: 2 for the valid bits, 4 for the mask and 16 for the sub-format
    // identifier.
    qtools::putLE16(c.data, 22);
    qtools::putLE16(c.data, valid);
    qtools::putLE32(c.data, 3);
    qtools::putLE32(c.data, subFormat);
    // These 12 bytes complete the identifier that subFormat begins. A guidByte other than 0 makes
    // it foreign, though the format number in front is still a known one.
    const u8 tail[12] = {guidByte, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    c.data.insert(c.data.end(), tail, tail + 12);
    return c;
}

// The ending decides, in upper or lower case, and the content does not: good DSP bytes are refused
// under .ogg, under a name without a dot and under an empty name.
TEST(SoundImport, ChoosesTheLoaderByTheNamesEnding) {
    struct Case {
        const char* name;
        Bytes bytes;
        lSAMPLE_FORMAT format;  // 0: refused
        u32 rate;
    };
    // 192000 Hz is the highest rate accepted, and the table of damaged files has 192001 as its
    // counterpart. A .vb file is plain data with no header to give a rate, so it gets 25000.
    const Case cases[] = {
        {"sfx/FE_back.DSP", dsp(28, 22050), L_SAMPLE_DSP_ADPCM_1CH, 22050},
        {"fastest.dsp", dsp(28, 192000), L_SAMPLE_DSP_ADPCM_1CH, 192000},
        {"slowest.dsp", dsp(28, 1), L_SAMPLE_DSP_ADPCM_1CH, 1},
        {"a.swav", swav(1, 16000), L_SAMPLE_PCM_I16_1CH, 16000},
        {"a.Wav", wav({fmt(1, 2, 44100, 4, 16), data(8)}), L_SAMPLE_PCM_I16_2CH, 44100},
        {"a.ads", ads(), L_SAMPLE_VAG_ADPCM_2CH, 48000},
        {"a.vag", vag(22050), L_SAMPLE_VAG_ADPCM_1CH, 22050},
        {"a.vb", Bytes(64, 0), L_SAMPLE_VAG_ADPCM_1CH, 25000},
        {"cue.ogg", dsp(28), 0, 0},
        {"dsp", dsp(28), 0, 0},
        {"", dsp(28), 0, 0},
    };
    for (const Case& c : cases) {
        lSound* s = import(c.bytes, c.name);
        if (!c.format) {
            EXPECT_EQ(nullptr, s) << c.name;
            continue;
        }
        ASSERT_NE(nullptr, s) << c.name;
        EXPECT_EQ(c.format, s->m_type) << c.name;
        EXPECT_EQ(c.rate, s->Frequency()) << c.name;
        delete s;
    }
    lMemoryIOStream none(nullptr, 0, L_IO_ACCESS_READ);
    EXPECT_EQ(nullptr, lSound::Import(nullptr, "a.dsp"));
    // A null name is refused like a null stream, not followed.
    EXPECT_EQ(nullptr, lSound::Import(&none, nullptr));
}

TEST(SoundImport, DspKeepsItsHeaderInFrontOfTheData) {
    Bytes file = dsp(8, 32000);  // one frame: 96 + 8 bytes
    ASSERT_EQ(104u, file.size());
    lSound* s = import(file, "x.dsp");
    ASSERT_NE(nullptr, s);
    // The size counts the 96 header bytes too, so code that wants the samples must skip them.
    EXPECT_EQ(104u, s->m_dataSize);
    EXPECT_EQ(0, memcmp(s->GetData(), file.data(), file.size()));
    // The division is a whole-number one: 104 / 16 gives 6, and 6 x 28 is 168. The length is thus
    // an estimate, far above the 8 samples encoded.
    EXPECT_FLOAT_EQ(168.0f / 32000.0f, s->Length()) << "(104 / 16) x 28 samples, header included";
    EXPECT_EQ(1u, s->NumChannels());
    EXPECT_EQ(L_SAMPLE_DATA_DSP_ADPCM, s->DataType());
    delete s;
}

TEST(SoundImport, WavFormats) {
    struct Case {
        const char* what;
        Bytes bytes;
        lSAMPLE_FORMAT format;
        u32 size;
    };
    // In the format word the valid bits stand above the container bits: 0x1182001 is one channel,
    // 24 bits in 32, type 1. The 3-byte LIST chunk is padded to an even size as RIFF requires, so
    // a loader that forgets the pad byte would miss the data chunk.
    const Case cases[] = {
        {"8-bit mono", wav({fmt(1, 1, 8000, 1, 8), data(10)}), L_SAMPLE_PCM_I8_1CH, 10},
        {"IMA-ADPCM", wav({fmt(0x11, 1, 22050, 512, 4), data(512)}), L_SAMPLE_IMA_ADPCM_1CH, 512},
        {"24 bits in 32", wav({extensible(1, 32, 24, 1), data(8)}), 0x1182001, 8},
        {"extensible IMA", wav({extensible(2, 4, 4, 0x11), data(8)}), 0x2040409, 8},
        {"odd chunk before the data", wav({fmt(1, 1, 8000, 2, 16), {"LIST", Bytes(3, 7)}, data(6)}), L_SAMPLE_PCM_I16_1CH, 6},
        {"second data chunk ignored", wav({fmt(1, 1, 8000, 2, 16), data(6), data(20)}), L_SAMPLE_PCM_I16_1CH, 6},
    };
    for (const Case& c : cases) {
        lSound* s = import(c.bytes, "x.wav");
        ASSERT_NE(nullptr, s) << c.what;
        EXPECT_EQ(c.format, s->m_type) << c.what;
        EXPECT_EQ(c.size, s->m_dataSize) << c.what;
        delete s;
    }
}

// Each file is refused with null: short files, zero rates or channels, sizes past the data,
// addresses the device would follow out of the sound.
TEST(SoundImport, DamagedFilesAreRefused) {
    // Takes the file by value and returns the changed copy, so dspOk stays good for the rows that
    // follow.
    auto setBE32 = [](Bytes b, size_t at, u32 v) {
        qtools::setBE32(b, at, v);
        return b;
    };
    auto setBE16 = [](Bytes b, size_t at, u16 v) {
        qtools::setBE16(b, at, v);
        return b;
    };
    // Addresses count nibbles, 16 to a frame, and the first two of each frame are its header. So
    // 31 is the last valid address, 32 is past the data and 16 falls on a frame header. An end of
    // 18 and a start of 20 would each be valid alone, but not in that order.
    Bytes dspOk = dsp(28);  // two frames: nibbles 0..31
        struct Case {
        const char* what;
        const char* name;
        Bytes bytes;
    };
    // Sizes are tried right at the limit as well as far beyond it: an ads body that claims 65
    // bytes where 64 follow is refused just like one that claims 0xFFFFFF00.
    const Case cases[] = {
        {"dsp shorter than its header", "x.dsp", head(dspOk, 95)},
        {"dsp rate 0", "x.dsp", setBE32(dspOk, 8, 0)},
        // A rate the mixer cannot play: from 2097152000 Hz up the voice's rate ratio wraps to 0
        // and a one-shot would never end.
        {"dsp rate 192001", "x.dsp", setBE32(dspOk, 8, 192001)},
        {"dsp rate 2097152000", "x.dsp", setBE32(dspOk, 8, 2097152000)},
        {"dsp not ADPCM", "x.dsp", setBE16(dspOk, 14, 10)},
        {"dsp loop end past the data", "x.dsp", setBE32(dspOk, 20, 32)},
        {"dsp loop start past the data", "x.dsp", setBE32(dspOk, 16, 40)},
        {"dsp initial address past the data", "x.dsp", setBE32(dspOk, 24, 0xFFFFFFFF)},
        {"dsp end on a frame header", "x.dsp", setBE32(dspOk, 20, 16)},
        {"dsp start after the end", "x.dsp", setBE32(setBE32(dspOk, 20, 18), 24, 20)},
        {"ads short header", "x.ads", head(ads(), 20)},
        {"ads wrong id", "x.ads", [] { Bytes b = ads(); b[0] = 'X'; return b; }()},
        {"ads header size", "x.ads", ads(25)},
        {"ads interleave", "x.ads", ads(24, 256)},
        {"ads no channels", "x.ads", ads(24, 512, 0)},
        {"ads rate 0", "x.ads", ads(24, 512, 2, 0)},
        {"ads rate 192001", "x.ads", ads(24, 512, 2, 192001)},
        {"ads body id", "x.ads", ads(24, 512, 2, 48000, 64, 64, "SSbx")},
        {"ads body past the file", "x.ads", ads(24, 512, 2, 48000, 0xFFFFFF00, 64)},
        {"ads body one byte short", "x.ads", ads(24, 512, 2, 48000, 65, 64)},
        {"vag short header", "x.vag", head(vag(8000), 40)},
        {"vag wrong magic", "x.vag", [] { Bytes b = vag(8000); b[3] = 'q'; return b; }()},
        {"vag rate 0", "x.vag", vag(0)},
        {"vag rate 0xFFFFFFFF", "x.vag", vag(0xFFFFFFFF)},
        {"vb empty", "x.vb", Bytes()},
        {"swav short header", "x.swav", Bytes(30, 0)},
        {"swav unknown type", "x.swav", swav(3, 8000)},
        {"swav rate 0", "x.swav", swav(0, 0)},
        {"wav not RIFF", "x.wav", Bytes(64, 0)},
        {"wav data before fmt", "x.wav", wav({data(8), fmt(1, 1, 8000, 2, 16)})},
        {"wav no data", "x.wav", wav({fmt(1, 1, 8000, 2, 16)})},
        {"wav no channels", "x.wav", wav({fmt(1, 0, 8000, 2, 16), data(8)})},
        {"wav block align 0", "x.wav", wav({fmt(1, 2, 8000, 0, 16), data(8)})},
        {"wav bits 0", "x.wav", wav({fmt(0x11, 1, 8000, 2, 0), data(8)})},
        {"wav rate 0", "x.wav", wav({fmt(1, 1, 0, 2, 16), data(8)})},
        {"wav rate 3000000000", "x.wav", wav({fmt(1, 1, 3000000000u, 2, 16), data(8)})},
        {"wav float", "x.wav", wav({fmt(3, 1, 8000, 4, 32), data(8)})},
        {"wav fmt chunk too short", "x.wav", wav({{"fmt ", Bytes(14, 1)}, data(8)})},
        {"wav extensible with a foreign identifier", "x.wav", wav({extensible(1, 16, 16, 1, 0x01), data(8)})},
        {"wav extensible, other sub-format", "x.wav", wav({extensible(1, 32, 32, 3), data(8)})},
        {"wav data past the file", "x.wav", [] {
             Bytes b = wav({fmt(1, 1, 8000, 2, 16), data(8)});
             // The data chunk is the last 16 bytes: identifier, size, then 8 bytes of data. Its
             // size field therefore starts 12 bytes before the end.
             qtools::setLE32(b, b.size() - 12, 0x7FFFFFF0);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        lSound* s = import(c.bytes, c.name);
        EXPECT_EQ(nullptr, s) << c.what;
        // Does nothing for the expected null, but frees the sound if a damaged file was accepted
        // after all.
        delete s;
    }
}

TEST(Sound, FormatWordAndLength) {
    lSound s;
    // The low byte is the data type, here 0x20, which is 32 and so above the limit of 16.
    s.SetHeader(0x1101020, 8000, nullptr, 0, lSound::FLAG_DATA_NOT_OWNED);
    EXPECT_EQ(0u, s.DataType()) << "a data type above 16 reads as unknown";
    EXPECT_EQ(16u, lSound::BitsPerSample(L_SAMPLE_PCM_I16_2CH));
    EXPECT_EQ(2u, lSound::NumChannels(L_SAMPLE_PCM_I16_2CH));
    static u8 pcm[16000];
    // The flag keeps the sound from freeing an array that did not come from the heap.
    s.SetHeader(L_SAMPLE_PCM_I16_2CH, 2000, pcm, sizeof pcm, lSound::FLAG_DATA_NOT_OWNED);
    // Two channels of 16 bits take 4 bytes a frame: 16000 / 4 = 4000 frames, 2 seconds at 2000 Hz.
    EXPECT_FLOAT_EQ(2.0f, s.Length());
    // The top byte, the channel count, is 0 here, while the 16-bit container and type 1 remain.
    s.SetHeader(0x0001001, 8000, pcm, sizeof pcm, lSound::FLAG_DATA_NOT_OWNED);
    EXPECT_FLOAT_EQ(0.0f, s.Length()) << "no channels: no length, no division by zero";
}

TEST(Sound, PsAdpcmIsCutAfterItsEndBlock) {
    // Four 16-byte blocks; the second has the end bit (flags byte, bit 0) and the loop-start bit.
    Bytes file(64, 0);
    // The flags are the second byte of a block, and the second block starts at byte 16, hence 17.
    file[17] = 0x01 | 0x04;
    lSound* s = import(file, "x.vb");
    ASSERT_NE(nullptr, s);
    // The end block itself is kept: two blocks of 16 bytes stay, and the two behind it are cut
    // off.
    EXPECT_EQ(32u, s->m_dataSize);
    // The flags go in as 0x05 and come out as 0x01: the loop-start bit is cleared and the end bit
    // stays.
    EXPECT_EQ(0x01, ((u8*)s->GetData())[17]);
    delete s;
}

} // namespace
