// The audio writers: the DSP-ADPCM encoder against a plain decoder written from the format's
// rule (dsp_decoder.h), the RIFF/WAV writer and reader, and the Ogg Vorbis encoder.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <stdexcept>
#include <vector>

#include "dsp_decoder.h"
#include "qtools/byte_order.h"
#include "qtools/dsp_adpcm.h"
#include "qtools/ogg_vorbis.h"
#include "qtools/wav.h"

namespace {

using qtools::Bytes;

// Puts sample data through each writer and judges what comes back. The ADPCM tests encode sines
// from this helper, check header fields at fixed offsets, and decode with decodeDsp; as the coding
// loses detail, snrDb sets a limit on the error instead of asking for equality. The WAV test wants
// its 16-bit samples back exactly, and the Ogg test looks at the stream's marker and at two
// encodes being equal.
std::vector<int16_t> sine(size_t n, double hz, double rate, double amplitude) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = (int16_t)lround(amplitude * sin(2 * M_PI * hz * (double)i / rate));
    return s;
}

// Signal energy over error energy, in decibels. The 1e-9 keeps the quotient finite when the two
// match exactly. got must be at least as long as ref, and a silent ref gives minus infinity, so
// silence is compared directly instead.
double snrDb(const std::vector<int16_t>& ref, const std::vector<int>& got) {
    double signal = 0, noise = 0;
    for (size_t i = 0; i < ref.size(); ++i) {
        signal += (double)ref[i] * ref[i];
        noise += ((double)ref[i] - got[i]) * ((double)ref[i] - got[i]);
    }
    return 10 * log10(signal / (noise + 1e-9));
}

TEST(DspAdpcm, HeaderDescribesTheDataAndTheLoop) {
    std::vector<int16_t> pcm = sine(100, 440, 32000, 12000);
    Bytes f = qtools::dspAdpcmEncode(pcm, 22050, {true, 30, 89});
    // A frame is 8 bytes for 14 samples: 7 full frames hold 98, and the last two samples need an
    // eighth.
    ASSERT_EQ(qtools::kDspHeaderSize + 8 * 8, f.size()) << "100 samples fill 8 frames (the last in part)";
    EXPECT_EQ(100u, qtools::getBE32(&f[0]));
    // Addresses count nibbles, 16 to a frame, of which the first two are the frame's header.
    // Sample 99 is frame 7, place 1, so 7 * 16 + 2 + 1 = 115, and the count is 116.
    EXPECT_EQ(7 * 16 + 2 + 1 + 1u, qtools::getBE32(&f[4])) << "nibble count: the last sample's address + 1";
    EXPECT_EQ(22050u, qtools::getBE32(&f[8]));
    EXPECT_EQ(1, qtools::getBE16(&f[12]));
    EXPECT_EQ(0, qtools::getBE16(&f[14]));
    EXPECT_EQ(2 * 16 + 2 + 2u, qtools::getBE32(&f[16])) << "sample 30 is frame 2, place 2";
    // The loop's end is its last sample, not one past it: 89 = 6 * 14 + 5, address 103.
    EXPECT_EQ(6 * 16 + 2 + 5u, qtools::getBE32(&f[20]));
    EXPECT_EQ(2u, qtools::getBE32(&f[24]));
    EXPECT_EQ(f[qtools::kDspHeaderSize], qtools::getBE16(&f[62])) << "initial predictor/scale = first frame header";
    // The loop context is what the decoder holds on reaching sample 30.
    EXPECT_EQ(f[qtools::kDspHeaderSize + 2 * 8], qtools::getBE16(&f[68]));
    std::vector<int> d = decodeDsp(f, 100);
    // The newest sample comes first, then the one before it. The cast restores the sign that the
    // unsigned read drops.
    EXPECT_EQ(d[29], (short)qtools::getBE16(&f[70]));
    EXPECT_EQ(d[28], (short)qtools::getBE16(&f[72]));
    EXPECT_EQ(f, qtools::dspAdpcmEncode(pcm, 22050, {true, 30, 89})) << "deterministic";
}

TEST(DspAdpcm, RoundTripOfASineStaysClose) {
    for (double hz : {110.0, 1000.0, 5000.0}) {
        std::vector<int16_t> pcm = sine(3200, hz, 32000, 20000);
        std::vector<int> d = decodeDsp(qtools::dspAdpcmEncode(pcm, 32000), pcm.size());
        // 30 dB means the error has at most a thousandth of the signal's energy.
        EXPECT_GT(snrDb(pcm, d), 30.0) << hz << " Hz";
    }
    std::vector<int16_t> silence(50, 0);
    std::vector<int> d = decodeDsp(qtools::dspAdpcmEncode(silence, 32000), silence.size());
    EXPECT_EQ(std::vector<int>(50, 0), d);
}

TEST(DspAdpcm, RefusesWhatCannotBeEncoded) {
    std::vector<int16_t> pcm(20, 0);
    EXPECT_THROW(qtools::dspAdpcmEncode(nullptr, 0, 32000), std::invalid_argument);
    EXPECT_THROW(qtools::dspAdpcmEncode(pcm, 0), std::invalid_argument);
    // With 20 samples the last index is 19, so a loop ending at 20 is refused, as is one that
    // starts after its end.
    EXPECT_THROW(qtools::dspAdpcmEncode(pcm, 32000, {true, 5, 20}), std::invalid_argument);
    EXPECT_THROW(qtools::dspAdpcmEncode(pcm, 32000, {true, 6, 5}), std::invalid_argument);
}

TEST(Wav, WritesAndReadsPcmWithPaddedChunks) {
    qtools::Pcm16 in;
    in.channels = 2;
    in.rate = 22050;
    in.samples = {1, -1, 300, -300, 32767, -32768};
    Bytes f = qtools::wavWrite(in);
    EXPECT_EQ(0, memcmp(f.data(), "RIFF", 4));
    // The RIFF size leaves out the tag and the size field itself, 8 bytes.
    EXPECT_EQ(f.size() - 8, qtools::getLE32(&f[4]));
    qtools::Pcm16 out = qtools::wavRead(f);
    EXPECT_EQ(2u, out.channels);
    EXPECT_EQ(22050u, out.rate);
    EXPECT_EQ(in.samples, out.samples);

    // An odd chunk before the data is padded, and the reader steps over the pad.
    Bytes odd = qtools::riffWrite("WAVE", {{"fmt ", qtools::wavFormatChunk(1, 1, 8000, 1, 8)},
                                           {"note", {'a', 'b', 'c'}},
                                           {"data", {0x80, 0xFF, 0x00}}});
    // The RIFF header takes 12 bytes; each chunk adds 8 before its body: 8 + 16 for the format,
    // then 8 + 3 + 1 pad byte for each of the two odd ones.
    EXPECT_EQ(12u + 24 + 12 + 12, odd.size());
    // 8-bit WAV samples are unsigned around 0x80, so 0xFF becomes (255 - 128) * 256.
    EXPECT_EQ((std::vector<int16_t>{0, 127 * 256, -128 * 256}), qtools::wavRead(odd).samples);
    // Data ahead of its format chunk is refused.
    EXPECT_THROW(qtools::wavRead(qtools::riffWrite("WAVE", {{"data", {1, 2}}, {"fmt ", qtools::wavFormatChunk(1, 1, 8000, 2, 16)}})),
                 std::runtime_error);
    // With its end gone, the file is shorter than the sizes in its headers say.
    Bytes cut = f;
    cut.resize(cut.size() - 3);
    EXPECT_THROW(qtools::wavRead(cut), std::runtime_error);
}

TEST(OggVorbis, EncodesADeterministicStream) {
    qtools::Pcm16 sound;
    sound.channels = 2;
    sound.rate = 32000;
    for (int16_t s : sine(8000, 330, 32000, 8000)) {
        sound.samples.push_back(s);
        sound.samples.push_back((int16_t)-s);
    }
    Bytes a = qtools::oggVorbisEncode(sound);
    ASSERT_GT(a.size(), 100u);
    EXPECT_EQ(0, memcmp(a.data(), "OggS", 4));
    // Equal bytes need a stream serial number that does not change from call to call.
    EXPECT_EQ(a, qtools::oggVorbisEncode(sound));
    sound.channels = 0;
    EXPECT_THROW(qtools::oggVorbisEncode(sound), std::invalid_argument);
}

} // namespace
