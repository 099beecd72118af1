// The zip stream: inflating bodies made by zlib, deflating into a stream, and its error codes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "qtools/byte_order.h"
#include "sdk/dvd.h"
#include "tarko/io/lcore.h"
#include "tarko/io/lfileiostream.h"
#include "tarko/io/lmemoryiostream.h"
#include "tarko/io/lzipiostream.h"
#include "temp_disc.h"

namespace {

using namespace Tarko_lib;
using Bytes = std::vector<unsigned char>;

Bytes sampleText(size_t n) {
    // The fixed seed gives the same text on each run. The few repeated words make it compress
    // well.
    std::mt19937 rng(11);
    const char* words[] = {"puzzle ", "grid ", "word ", "clue ", "letter ", "\n"};
    Bytes out;
    while (out.size() < n) {
        const char* w = words[rng() % 6];
        // The length is checked per character, so the last word may be cut and the result is
        // exactly n bytes long.
        for (const char* p = w; *p && out.size() < n; ++p) out.push_back((unsigned char)*p);
    }
    return out;
}

Bytes zlibCompress(const Bytes& data) {
    // compressBound gives the worst case. compress2 then replaces size with the real length, and
    // the vector is trimmed to it.
    uLongf size = compressBound((uLong)data.size());
    Bytes out(size);
    EXPECT_EQ(Z_OK, compress2(out.data(), &size, data.data(), (uLong)data.size(), 9));
    out.resize(size);
    return out;
}

Bytes zlibInflate(const Bytes& body, size_t size) {
    // One byte of room more than expected: a body that holds an extra byte then gives a longer
    // vector, which the caller's comparison catches. It also keeps the buffer from being empty
    // when size is 0.
    Bytes out(size + 1);
    uLongf got = (uLongf)out.size();
    EXPECT_EQ(Z_OK, uncompress(out.data(), &got, body.data(), (uLong)body.size()));
    out.resize(got);
    return out;
}

// Compresses data through a zip stream over a memory block; answers the bytes written.
Bytes deflateThroughStream(const Bytes& data, u32 bufferSize, u32 chunk) {
    // A memory stream does not grow, so the block leaves 1024 bytes for the zlib header, the
    // trailer and data that does not shrink.
    Bytes block(data.size() + 1024);
    lMemoryIOStream mem(block.data(), (u32)block.size(), L_IO_ACCESS_WRITE);
    {
        lZipIOStream z(&mem, L_IO_ACCESS_WRITE, bufferSize);
        EXPECT_TRUE(z.Writing());
        // The last piece may be shorter: 10000 bytes in pieces of 333 make 30 full writes and one
        // of 10. A chunk of 0 would loop forever.
        for (size_t at = 0; at < data.size(); at += chunk) {
            u32 n = (u32)std::min<size_t>(chunk, data.size() - at);
            EXPECT_EQ(n, z.Write(data.data() + at, n));
        }
        EXPECT_EQ(1, z.FinishStream());
        EXPECT_FALSE(z.Writing());
    }
    // The position after finishing is the number of compressed bytes. It is read once the zip
    // stream is gone, so nothing can be added later.
    block.resize((size_t)mem.Tell());
    return block;
}

TEST(ZipStream, InflatesABodyInOneReadAndStopsRightAfterIt) {
    Bytes text = sampleText(5000);
    Bytes file = zlibCompress(text);
    size_t bodySize = file.size();
    file.insert(file.end(), {'T', 'A', 'I', 'L'});

    // The large buffer can take in bytes of TAIL together with the body, and these must be given
    // back. With one byte at a time there is nothing to give back, so both ways have to end at the
    // same position.
    for (u32 bufferSize : {2048u, 1u}) {
        SCOPED_TRACE(bufferSize);
        lMemoryIOStream mem(file.data(), (u32)file.size(), L_IO_ACCESS_READ);
        lZipIOStream z(&mem, L_IO_ACCESS_READ, bufferSize);
        ASSERT_TRUE(z.Reading());
        EXPECT_EQ(&mem, z.GetStream());
        Bytes out(text.size());
        EXPECT_EQ(text.size(), z.Read(out.data(), (u32)out.size()));
        EXPECT_EQ(text, out);
        EXPECT_EQ(0u, z.Read(out.data(), 10)) << "after the end";
        // Reaching the end by reading leaves the code at 0. Code 1 appears in these tests only
        // after FinishStream.
        EXPECT_EQ(0, z.GetErrorCode());
        EXPECT_STREQ("No error", z.GetErrorString());
        EXPECT_EQ((int)bodySize, mem.Tell()) << "the underlying stream stands after the compressed data";
    }
}

TEST(ZipStream, CorruptOrTruncatedDataEndsWithCodeTwo) {
    Bytes text = sampleText(20000);
    Bytes body = zlibCompress(text);
    Bytes cut(body.begin(), body.begin() + (long)body.size() / 2);
    Bytes corrupt = body;
    // Breaks the first byte of the zlib header, so inflating fails before it yields any data. The
    // truncated body above fails only after part of the text is out.
    corrupt[0] ^= 0xFF;

    lMemoryIOStream mem(cut.data(), (u32)cut.size(), L_IO_ACCESS_READ);
    lZipIOStream z(&mem, L_IO_ACCESS_READ, 256);
    Bytes out(text.size());
    u32 got = z.Read(out.data(), (u32)out.size());
    EXPECT_GT(got, 0u);
    EXPECT_LT(got, text.size());
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + got, text.begin())) << "what came before the cut is delivered";
    // Input that runs out counts as a codec error, code 2, and not as the read error, code 4.
    EXPECT_EQ(2, z.GetErrorCode());
    EXPECT_STREQ("An interal codec error has occured", z.GetErrorString());
    EXPECT_FALSE(z.Reading());
    EXPECT_EQ(0u, z.Read(out.data(), 10));

    lMemoryIOStream mem2(corrupt.data(), (u32)corrupt.size(), L_IO_ACCESS_READ);
    lZipIOStream z2(&mem2, L_IO_ACCESS_READ, 256);
    EXPECT_EQ(0u, z2.Read(out.data(), (u32)out.size()));
    EXPECT_EQ(2, z2.GetErrorCode());
}

TEST(ZipStream, FinishingAReaderEndsIt) {
    Bytes body = zlibCompress(sampleText(3000));
    lMemoryIOStream mem(body.data(), (u32)body.size(), L_IO_ACCESS_READ);
    lZipIOStream z(&mem, L_IO_ACCESS_READ, 64);
    unsigned char out[100];
    // Stops well inside the 3000 bytes, so the finish below ends a stream that still has data to
    // give.
    EXPECT_EQ(100u, z.Read(out, 100));
    EXPECT_EQ(1, z.FinishStream());
    EXPECT_FALSE(z.Reading());
    EXPECT_FALSE(z.Writing());
    EXPECT_STREQ("Codec stream has ended normally", z.GetErrorString());
    EXPECT_EQ(1, z.FinishStream()) << "finishing again changes nothing";
    EXPECT_EQ(0u, z.Read(out, 100));
}

TEST(ZipStream, DeflatesAtLevelEightIntoACompleteStream) {
    std::mt19937 rng(5);
    Bytes data(10000);
    // Sixteen values, about 4 bits each, leave roughly 5000 compressed bytes. The 256-byte buffer
    // therefore has to be emptied many times.
    for (auto& b : data) b = (unsigned char)(rng() % 16);
    for (u32 chunk : {10000u, 333u}) {
        Bytes out = deflateThroughStream(data, 256, chunk);
        ASSERT_GE(out.size(), 2u);
        // 0x78 stands for deflate with a 32K window. The second byte only gives a class of levels,
        // so this check cannot tell 8 from 7 or 9.
        EXPECT_EQ(0x78, out[0]);
        EXPECT_EQ(0xDA, out[1]) << "header of a stream of level 7 to 9";
        EXPECT_EQ(data, zlibInflate(out, data.size()));
    }
    // No write takes place at all here, yet finishing must still put out a header, an empty block
    // and the checksum, or uncompress would fail.
    EXPECT_EQ(Bytes(), zlibInflate(deflateThroughStream(Bytes(), 256, 1), 0)) << "an empty stream is still whole";
}

TEST(ZipStream, FlushWithNothingNewDoesNotEndTheStream) {
    Bytes block(4096);
    lMemoryIOStream mem(block.data(), (u32)block.size(), L_IO_ACCESS_WRITE);
    lZipIOStream z(&mem, L_IO_ACCESS_WRITE, 128);
    EXPECT_EQ(5u, z.Write("hello", 5));
    EXPECT_EQ(0, z.FlushStream());
    int flushed = mem.Tell();
    // The zlib header alone takes 2 bytes, so more than 2 means that data has gone out as well.
    EXPECT_GT(flushed, 2) << "a sync flush writes out what it has";
    // zlib itself answers a repeated flush without new input with Z_BUF_ERROR. The stream must not
    // take that for a failure, or the write of " world" would be refused.
    EXPECT_EQ(0, z.FlushStream()) << "nothing new to flush is no error";
    EXPECT_EQ(0u, z.Write("", 0));
    EXPECT_TRUE(z.Writing());
    EXPECT_EQ(6u, z.Write(" world", 6));
    EXPECT_EQ(1, z.FinishStream());
    block.resize((size_t)mem.Tell());
    Bytes expected = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    EXPECT_EQ(expected, zlibInflate(block, expected.size()));
}

TEST(ZipStream, TheDestructorFinishesAWriter) {
    Bytes data = sampleText(3000);
    Bytes block(4096);
    lMemoryIOStream mem(block.data(), (u32)block.size(), L_IO_ACCESS_WRITE);
    {
        // The inner block ends the stream without FinishStream. Only after that is mem's position
        // the full length, which is why it is read outside.
        lZipIOStream z(&mem, L_IO_ACCESS_WRITE, 100);
        EXPECT_EQ(data.size(), z.Write(data.data(), (u32)data.size()));
    }
    block.resize((size_t)mem.Tell());
    EXPECT_EQ(data, zlibInflate(block, data.size()));
}

TEST(ZipStream, AShortWriteEndsWithCodeThree) {
    std::mt19937 rng(3);
    Bytes data(5000);
    // Random bytes over the full range hardly compress, so 5000 of them cannot fit the 20-byte
    // block.
    for (auto& b : data) b = (unsigned char)rng();
    unsigned char block[20];
    lMemoryIOStream mem(block, sizeof block, L_IO_ACCESS_WRITE);
    lZipIOStream z(&mem, L_IO_ACCESS_WRITE, 64);
    z.Write(data.data(), (u32)data.size());  // zlib may hold all of it back until the finish
    EXPECT_EQ(3, z.FinishStream());
    EXPECT_EQ(3, z.GetErrorCode());
    EXPECT_STREQ("Error writing to the output stream", z.GetErrorString());
    EXPECT_FALSE(z.Writing());
    EXPECT_EQ(0u, z.Write(data.data(), 10));

    // A large write meets the short write inside Write itself.
    Bytes big(200000);
    for (auto& b : big) b = (unsigned char)rng();
    lMemoryIOStream mem2(block, sizeof block, L_IO_ACCESS_WRITE);
    lZipIOStream z2(&mem2, L_IO_ACCESS_WRITE, 64);
    EXPECT_LT(z2.Write(big.data(), (u32)big.size()), big.size());
    EXPECT_EQ(3, z2.GetErrorCode());
}

TEST(ZipStream, BadSetUpsReadAndWriteNothing) {
    unsigned char block[64] = {};
    lMemoryIOStream readOnly(block, sizeof block, L_IO_ACCESS_READ);
    lMemoryIOStream writeOnly(block, sizeof block, L_IO_ACCESS_WRITE);
    lMemoryIOStream both(block, sizeof block, L_IO_ACCESS_READWRITE);
    // Each case pairs one setting that cannot work with an otherwise fitting stream. Read and
    // write together is refused even over a stream that allows both.
    struct Case {
        const char* name;
        lIOStreamSeekable* stream;
        L_IO_ACCESS access;
        u32 bufferSize;
    } cases[] = {
        {"zero buffer", &readOnly, L_IO_ACCESS_READ, 0},
        {"read and write at once", &both, L_IO_ACCESS_READWRITE, 64},
        {"reading a stream that cannot be read", &writeOnly, L_IO_ACCESS_READ, 64},
        {"writing a stream that cannot be written", &readOnly, L_IO_ACCESS_WRITE, 64},
    };
    for (const Case& c : cases) {
        lZipIOStream z(c.stream, c.access, c.bufferSize);
        EXPECT_EQ(2, z.GetErrorCode()) << c.name;
        EXPECT_FALSE(z.Reading()) << c.name;
        EXPECT_FALSE(z.Writing()) << c.name;
        unsigned char out[8];
        EXPECT_EQ(0u, z.Read(out, 8)) << c.name;
        EXPECT_EQ(0u, z.Write(out, 8)) << c.name;
        // Reset does not repair a bad set-up; the code stays 2.
        EXPECT_EQ(2, z.Reset()) << c.name;
    }
}

TEST(ZipStream, ResetReadsTheNextStream) {
    Bytes first = sampleText(700), second = sampleText(1500);
    Bytes file = zlibCompress(first), tail = zlibCompress(second);
    // Two complete zlib bodies back to back, with nothing between them to mark the border.
    file.insert(file.end(), tail.begin(), tail.end());
    lMemoryIOStream mem(file.data(), (u32)file.size(), L_IO_ACCESS_READ);
    lZipIOStream z(&mem, L_IO_ACCESS_READ, 512);
    Bytes out(first.size());
    EXPECT_EQ(first.size(), z.Read(out.data(), (u32)out.size()));
    EXPECT_EQ(first, out);
    // The 512-byte buffer may already hold the start of the second body. Reset has to go on
    // exactly behind the first one, or the next read would begin inside the wrong data.
    EXPECT_EQ(0, z.Reset());
    out.resize(second.size());
    EXPECT_EQ(second.size(), z.Read(out.data(), (u32)out.size()));
    EXPECT_EQ(second, out);
}

TEST(ZipStream, ReadsACompressedTextTableFromTheDisc) {
    // The text tables' shape: a little-endian u32 size, then the zlib body.
    Bytes text = sampleText(12345);
    Bytes file;
    qtools::putLE32(file, (u32)text.size());
    Bytes body = deflateThroughStream(text, 2048, 2048);
    file.insert(file.end(), body.begin(), body.end());

    lPlatform_Init();
    TempDisc disc;
    ASSERT_TRUE(disc.write("wii/uk_english.txz", file));
    lFileIOStream in("wii/uk_english.txz");
    ASSERT_TRUE(in.IsValid());
    u32 size = 0;
    // Reading the size leaves the file at offset 4, where the zlib body begins, so the zip stream
    // needs no seek.
    ASSERT_EQ(4u, in.Read(&size, 4));
    size = lEndian::Little32(size);
    ASSERT_EQ(text.size(), size);
    Bytes out(size);
    {
        // The block makes the zip stream go away before in.Close(), while the file it refers to is
        // still open.
        lZipIOStream z(&in, L_IO_ACCESS_READ, 2048);
        EXPECT_EQ(size, z.Read(out.data(), size));
        EXPECT_EQ(0, z.GetErrorCode());
    }
    EXPECT_EQ(text, out);
    // Without it, the file stream's destructor would report a handle still active.
    in.Close();
}

TEST(ZipStream, ErrorStrings) {
    // The index in this array is the error code, so the order of the texts is part of the check.
    const char* expected[] = {"No error", "Codec stream has ended normally", "An interal codec error has occured",
                              "Error writing to the output stream", "Error reading from the input stream"};
    for (int code = 0; code < 5; ++code) EXPECT_STREQ(expected[code], lCodec::GetErrorString(code));
    EXPECT_STREQ("Unknown codec error code", lCodec::GetErrorString(7));
    EXPECT_STREQ("Unknown codec error code", lCodec::GetErrorString(-1));
}

} // namespace
