// The THP movie writer and mkthp: the layout the player relies on (sizes that chain frame to
// frame, the offset table, the sound spread over the frames) and the movies it refuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "qtools/thp_writer.h"
#include "temp_dir.h"

namespace {

using qtools::getBE32;

qtools::Image grey(unsigned w, unsigned h, uint8_t level) {
    qtools::Image image(w, h);
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = i % 4 == 3 ? 255 : level;
    return image;
}

qtools::ThpMovie movie(int frames, bool sound) {
    qtools::ThpMovie m;
    for (int k = 0; k < frames; ++k) m.frames.push_back(grey(32, 16, (uint8_t)(20 * k)));
    m.frameRate = 25.0f;
    if (sound) {
        qtools::Pcm16 s;
        s.channels = 1;
        s.rate = 16000;  // resampled to 32000: 1280 pairs a frame at 25 a second
        s.samples.assign(16000 * frames / 25 - 100, 1000);
        m.tracks.push_back(s);
    }
    return m;
}

TEST(ThpWriter, FramesChainTheirSizesAndTheTablesAgree) {
    const qtools::Bytes f = qtools::writeThp(movie(5, true));
    ASSERT_EQ(std::string(f.begin(), f.begin() + 4), std::string("THP\0", 4));
    EXPECT_EQ(getBE32(&f[4]), qtools::kThpVersion);
    const uint32_t bufSize = getBE32(&f[8]), maxPairs = getBE32(&f[12]), numFrames = getBE32(&f[20]);
    const uint32_t dataSize = getBE32(&f[28]), table = getBE32(&f[36]), data = getBE32(&f[40]);
    EXPECT_EQ(numFrames, 5u);
    EXPECT_EQ(maxPairs, 1280u);
    EXPECT_EQ(data % 32, 0u);
    ASSERT_EQ((size_t)data + dataSize, f.size());
    // Components: picture then sound, with their records.
    EXPECT_EQ(getBE32(&f[48]), 2u);
    EXPECT_EQ(f[52], 0);
    EXPECT_EQ(f[53], 1);
    EXPECT_EQ(getBE32(&f[68]), 32u);
    EXPECT_EQ(getBE32(&f[72]), 16u);
    EXPECT_EQ(getBE32(&f[80]), 1u);
    EXPECT_EQ(getBE32(&f[84]), qtools::kThpSoundRate);
    EXPECT_EQ(getBE32(&f[92]), 1u);

    uint32_t size = getBE32(&f[24]), offset = 0, largest = 0, pairs = 0, last = 0;
    for (uint32_t k = 0; k < numFrames; ++k) {
        const uint8_t* frame = &f[data + offset];
        EXPECT_EQ(size % 32, 0u);
        largest = std::max(largest, size);
        const uint32_t picture = getBE32(frame + 8), track = getBE32(frame + 12);
        EXPECT_LE(16 + picture + track, size);
        const uint8_t* sound = frame + 16 + picture;
        pairs += getBE32(sound);
        EXPECT_EQ(getBE32(sound + 4) >> 16, 1u) << "mono";
        last = offset;
        offset += size;
        EXPECT_EQ(getBE32(&f[table + 4 * k]), offset) << "the offset table gives where frame k + 1 begins";
        size = getBE32(frame);
    }
    EXPECT_EQ(offset, dataSize);
    EXPECT_EQ(size, getBE32(&f[24])) << "the last frame names frame 0's size";
    EXPECT_EQ(largest, bufSize);
    EXPECT_EQ(pairs, 32000u * 5 / 25 - 200) << "the sound is all there, and no more";
    EXPECT_EQ(getBE32(&f[44]), data + last) << "the last frame's offset";
}

TEST(ThpWriter, RefusesMoviesItCannotWrite) {
    struct Case {
        const char* what;
        void (*damage)(qtools::ThpMovie&);
    };
    const Case cases[] = {
        {"no pictures", [](qtools::ThpMovie& m) { m.frames.clear(); }},
        {"a width not a multiple of 16", [](qtools::ThpMovie& m) { m.frames = {grey(40, 16, 0)}; }},
        {"a height not a multiple of 8", [](qtools::ThpMovie& m) { m.frames = {grey(32, 12, 0)}; }},
        {"pictures of two sizes", [](qtools::ThpMovie& m) { m.frames.push_back(grey(48, 16, 0)); }},
        {"a rate of 0", [](qtools::ThpMovie& m) { m.frameRate = 0; }},
        {"a quality of 0", [](qtools::ThpMovie& m) { m.quality = 0; }},
        {"three channels", [](qtools::ThpMovie& m) { m.tracks[0].channels = 3; }},
        {"tracks of different channels",
         [](qtools::ThpMovie& m) {
             qtools::Pcm16 stereo;
             stereo.channels = 2;
             m.tracks.push_back(stereo);
         }},
    };
    for (const Case& c : cases) {
        qtools::ThpMovie m = movie(2, true);
        c.damage(m);
        EXPECT_THROW(qtools::writeThp(m), std::runtime_error) << c.what;
    }
}

int runMkthp(const TempDir& dir, const std::string& args) {
    std::string cmd = std::string(QUORLIN_MKTHP) + " " + args + " >" + (dir / "out.log") + " 2>" + (dir / "err.log");
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Mkthp, MakesAMovieOfPngsAndAWav) {
    TempDir dir("quorlin-mkthp");
    for (int k = 0; k < 3; ++k) qtools::savePng(grey(32, 16, (uint8_t)(60 * k)), dir / ("f" + std::to_string(k) + ".png"));
    qtools::Pcm16 s;
    s.channels = 2;
    s.samples.assign(2 * 3200, 500);
    qtools::Bytes wav = qtools::wavWrite(s);
    std::ofstream(dir / "s.wav", std::ios::binary).write((const char*)wav.data(), (std::streamsize)wav.size());
    EXPECT_EQ(0, runMkthp(dir, "--help"));
    ASSERT_EQ(0, runMkthp(dir, "--rate 10 --sound " + (dir / "s.wav") + " " + (dir / "m.thp") + " " + (dir / "f0.png") +
                                   " " + (dir / "f1.png") + " " + (dir / "f2.png")));
    std::ifstream in(dir / "m.thp", std::ios::binary);
    qtools::Bytes f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(f.size(), 96u);
    EXPECT_EQ(getBE32(&f[20]), 3u);
    EXPECT_EQ(getBE32(&f[48]), 2u);
    EXPECT_EQ(getBE32(&f[80]), 2u) << "stereo";
    EXPECT_EQ(2, runMkthp(dir, "--rate 0 " + (dir / "m.thp") + " " + (dir / "f0.png")));
    EXPECT_EQ(1, runMkthp(dir, (dir / "m.thp") + " " + (dir / "missing.png")));
}

} // namespace
