// Memory and file streams, and byte order.
#include <gtest/gtest.h>
#include <limits.h>
#include <string.h>

#include <string>

#include "report_capture.h"
#include "sdk/dvd.h"
#include "tarko/io/lcore.h"
#include "tarko/io/lfileiostream.h"
#include "tarko/io/lmemoryiostream.h"
#include "temp_disc.h"

namespace {

using namespace Tarko_lib;

TEST(MemoryStream, ReadsWhatRemainsAndNoMore) {
    char block[10];
    // Each byte is the digit of its own position, so the text read back shows where a read began.
    for (int i = 0; i < 10; ++i) block[i] = (char)('0' + i);
    lMemoryIOStream s(block, sizeof block, L_IO_ACCESS_READ);
    EXPECT_TRUE(s.Reading());
    EXPECT_FALSE(s.Writing());
    char out[8];
    EXPECT_EQ(4u, s.Read(out, 4));
    EXPECT_EQ(4u, s.Read(out, 4));
    EXPECT_EQ(0, memcmp(out, "4567", 4));
    // Eight of ten bytes are used, so a request for 4 delivers 2. A short count is the only sign
    // of the end; nothing halts.
    EXPECT_EQ(2u, s.Read(out, 4));
    EXPECT_EQ(0, memcmp(out, "89", 2));
    EXPECT_EQ(0u, s.AvailableRead());
    EXPECT_EQ(0u, s.Read(out, 4));
    EXPECT_EQ(10u, s.Length());
    s.Reset();
    EXPECT_EQ(0, s.Tell());
    EXPECT_EQ(10u, s.AvailableRead());
    EXPECT_EQ(0u, s.Read(out, 0));
}

TEST(MemoryStream, SeeksAreClampedIntoTheBlock) {
    char block[10] = {};
    lMemoryIOStream s(block, sizeof block, L_IO_ACCESS_READ);
    // The steps build on each other, each starting where the one before ended, so their order
    // matters. Here END subtracts: 3 gives 10 - 3 = 7, and -4 gives 14, clamped to 10. The INT_MAX
    // and INT_MIN steps need a sum that does not wrap: 10 - INT_MIN does not fit an int.
    struct Step {
        int offset;
        L_IO_SEEK origin;
        int expected;
    } steps[] = {
        {3, L_IO_SEEK_END, 7},        // counts back from the end
        {-5, L_IO_SEEK_SET, 0},       {20, L_IO_SEEK_CUR, 10},  {-3, L_IO_SEEK_CUR, 7},
        {4, (L_IO_SEEK)3, 7},         // unknown origin: unchanged
        {-4, L_IO_SEEK_END, 10},      {11, L_IO_SEEK_END, 0},   {INT_MAX, L_IO_SEEK_CUR, 10},
        {INT_MIN, L_IO_SEEK_END, 10}, {INT_MIN, L_IO_SEEK_CUR, 0}, {6, L_IO_SEEK_SET, 6},
    };
    for (const Step& st : steps) {
        EXPECT_EQ(st.expected, s.Seek(st.offset, st.origin)) << st.offset << " from " << st.origin;
        EXPECT_EQ(st.expected, s.Tell());
    }
}

TEST(MemoryStream, WritesNeverGrowTheBlock) {
    // Two bytes more than the stream is told about. They must keep their dots, which would show a
    // write past the end.
    char block[12];
    memset(block, '.', sizeof block);
    lMemoryIOStream s(block, 10, L_IO_ACCESS_READWRITE);
    EXPECT_TRUE(s.Writing());
    s.Seek(6, L_IO_SEEK_SET);
    // From position 6 of 10 only 4 bytes fit. The rest is dropped and the count says so.
    EXPECT_EQ(4u, s.Write("ABCDEFGH", 8));
    EXPECT_EQ(0u, s.Write("X", 1));
    s.Flush();
    EXPECT_EQ(std::string("......ABCD.."), std::string(block, 12)) << "nothing past the block's size";
    s.Reset();
    EXPECT_EQ(2u, s.Write("ab", 2));
    EXPECT_EQ(0u, s.Write("zz", 0));
    char back[4];
    // Reading and writing share one position, so the stream goes back to the start before the
    // check.
    s.Seek(0, L_IO_SEEK_SET);
    EXPECT_EQ(4u, s.Read(back, 4));
    EXPECT_EQ(0, memcmp(back, "ab..", 4));
}

TEST(MemoryStreamDeathTest, ReadingOrWritingAgainstTheAccessHalts) {
    char block[4] = {};
    // The statement runs in a child process, so the halt does not end the test run. The pattern
    // also covers the start of the File line, which ties the message to the memory stream's own
    // check.
    EXPECT_DEATH(
        {
            lMemoryIOStream s(block, 4, L_IO_ACCESS_WRITE);
            s.Read(block, 1);
        },
        "Assertion : Reading\\(\\)\nFile      : lmemoryiostream");
    EXPECT_DEATH(
        {
            lMemoryIOStream s(block, 4, L_IO_ACCESS_READ);
            s.Write(block, 1);
        },
        "Assertion : Writing\\(\\)\nFile      : lmemoryiostream");
}

TEST(Endian, LittleEndianFileValuesNeedNoSwapOnThisHost) {
    const unsigned char file[6] = {0x34, 0x12, 0x04, 0x03, 0x02, 0x01};
    u16 v16;
    u32 v32;
    // Copied with memcpy because the 32-bit value starts at offset 2, where a u32 might not be
    // aligned.
    memcpy(&v16, file, 2);
    memcpy(&v32, file + 2, 4);
    EXPECT_EQ(0x1234, lEndian::Little16(v16));
    EXPECT_EQ(0x01020304u, lEndian::Little32(v32));
}

class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file layer has to be up before a stream opens anything. The disc is a member, so
        // each test gets its own.
        lPlatform_Init();
        sdkhost::setDiscFaults(nullptr);
        ASSERT_TRUE(disc.ok());
        ASSERT_TRUE(disc.write("wii/data.bin", std::string("0123456789")));
    }
    TempDisc disc;
};

TEST_F(FileStreamTest, ReadsSeeksAndClosesThroughTheFileLayer) {
    // The file was written as wii/data.bin, so this open also shows that case does not matter in
    // the path.
    lFileIOStream s("WII/DATA.BIN");
    ASSERT_TRUE(s.IsValid());
    EXPECT_TRUE(s.Reading());
    EXPECT_FALSE(s.Writing());
    EXPECT_EQ(10u, s.Length());
    char out[10];
    EXPECT_EQ(3u, s.Read(out, 3));
    EXPECT_EQ(3, s.Tell());
    // 10 + (-4) = 6. The memory stream takes END the other way round, so the same offset lands
    // elsewhere there.
    EXPECT_EQ(6, s.Seek(-4, L_IO_SEEK_END)) << "END adds the offset to the length";
    EXPECT_EQ(4u, s.Read(out, 10));
    EXPECT_EQ(0, memcmp(out, "6789", 4));
    // The read before ended at 10, so the position is now 20 in a file of 10 bytes, and the next
    // read finds nothing.
    EXPECT_EQ(20, s.Seek(10, L_IO_SEEK_CUR)) << "not clamped";
    EXPECT_EQ(0u, s.Read(out, 10));
    EXPECT_EQ(0u, s.Write("x", 1)) << "the disc cannot be written";

    ReportCapture report;
    s.Close();
    EXPECT_FALSE(s.IsValid());
    EXPECT_EQ("", report.text());
}

TEST_F(FileStreamTest, AStreamLeftOpenSaysSoAndLeavesTheFileOpen) {
    // Kept outside the block so the file can still be examined after the stream is gone.
    void* handle = nullptr;
    ReportCapture report;
    {
        lFileIOStream s("wii/data.bin");
        ASSERT_TRUE(s.IsValid());
        handle = s.m_hnd;
        // Drops anything logged while opening; only the destructor's message is to be compared.
        report.clear();
    }
    EXPECT_EQ("lFileIOStream::~lFileIOStream(): File handle still active, use Detach() or Close()\n", report.text());
    EXPECT_EQ(10u, lPlatform_FileLength(handle)) << "still open";

    report.clear();
    {
        lFileIOStream s;
        // Gives the handle left over from above to a second stream. Detach lets go of it, so this
        // destructor has nothing to complain about, and the test closes the file itself at the
        // end.
        s.m_hnd = handle;
        s.Detach();
    }
    EXPECT_EQ("", report.text());
    lPlatform_FileClose(handle);
}

TEST_F(FileStreamTest, AFailedOpenGivesAnInvalidStream) {
    lFileIOStream s("wii/missing.bin");
    EXPECT_FALSE(s.IsValid());
    // Starts after the failed open, so it holds just the two lines from Read and Length. Both
    // calls reach the file layer with a null handle and return 0.
    ReportCapture report;
    char out[4];
    EXPECT_EQ(0u, s.Read(out, 4));
    EXPECT_EQ(0u, s.Length());
    EXPECT_EQ("lPlatform_FileRead: Invalid file handle (NULL)\nlPlatform_FileLength: Invalid file handle (NULL)\n",
              report.text());
}

} // namespace
