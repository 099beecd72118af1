// Disc files: whole-file reads with the drive's errors, then reads and seeks from memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "failing_reads.h"
#include "report_capture.h"
#include "sdk/dvd.h"
#include "sdk/mem.h"
#include "tarko/platform/lmemory.h"
#include "tarko/platform/lplatform.h"
#include "tarko/platform/lwiisupport.h"
#include "temp_disc.h"

namespace {

// One entry per callback call, in order, so a test can compare the whole sequence. SetUp empties
// it, because it outlives a single test.
std::vector<bool> g_callbackErrors;
void recordCallback(bool error) { g_callbackErrors.push_back(error); }

// The letters repeat every 26 bytes, so a byte tells its offset: offset 5 holds 'F', and offset 29
// holds 'D' (29 % 26 = 3).
std::string bytes(u32 n) {
    std::string s;
    for (u32 i = 0; i < n; ++i) s.push_back((char)('A' + i % 26));
    return s;
}

// Collects the log in a fixed buffer while it is in scope, so that only the file layer
// allocates.
class FixedLog {
public:
    // The sink captures nothing, so the text has to be static and two FixedLogs at once would
    // share it. The strncat bound leaves room for the terminator; text beyond 255 characters is
    // cut off.
    FixedLog() {
        s_text[0] = '\0';
        sdkhost::setReportSink([](const char* text) { strncat(s_text, text, sizeof s_text - strlen(s_text) - 1); });
    }
    ~FixedLog() { sdkhost::setReportSink(nullptr); }
    // A copy would remove the sink in its destructor while the original was still collecting.
    FixedLog(const FixedLog&) = delete;
    FixedLog& operator=(const FixedLog&) = delete;
    const char* text() const { return s_text; }

private:
    static inline char s_text[256];
};

class FileTest : public ::testing::Test {
protected:
    // Fault script and callback are global to the process, so both are reset here as well as in
    // TearDown: a test must not start with what another one set.
    void SetUp() override {
        lPlatform_Init();
        ASSERT_TRUE(disc.ok());
        sdkhost::setDiscFaults(nullptr);
        g_callbackErrors.clear();
        lPlatformWii_Temp_SetIOCallback(nullptr);
    }
    void TearDown() override {
        lPlatformWii_Temp_SetIOCallback(nullptr);
        sdkhost::setDiscFaults(nullptr);
    }

    TempDisc disc;
};

TEST_F(FileTest, ReadsTheWholeFileAndServesReadsAndSeeksFromMemory) {
    ASSERT_TRUE(disc.write("wii/file33.bin", bytes(33)));
    u32 freeBefore = MEMGetTotalFreeSizeForExpHeap(MyDemoHeap2);
    ReportCapture report;

    // Opened in another letter case than it was written in, so the lookup has to ignore case.
    void* h = lPlatform_FileOpen("WII/File33.BIN", L_IO_ACCESS_READ, L_IO_OPEN_DEFAULT);
    ASSERT_NE(nullptr, h);
    // Transfers are whole multiples of 32 bytes: 33 is rounded up to 64, and further down 200
    // becomes 224 and 100 becomes 128.
    EXPECT_EQ("Reading 64 - status 1\nRead done\n", report.text()) << "33 bytes go in one 64-byte transfer";
    u32 taken = freeBefore - MEMGetTotalFreeSizeForExpHeap(MyDemoHeap2);
    // A range and not an exact figure, as the heap may take some bytes of its own on top of the
    // 64-byte buffer.
    EXPECT_GE(taken, 64u) << "the file is held in the second heap";
    EXPECT_LT(taken, 128u);
    EXPECT_EQ(33u, lPlatform_FileLength(h));
    EXPECT_EQ(L_IO_ACCESS_READ, lPlatform_FileGetAccessMode(h));

    char buf[100];
    EXPECT_EQ(33u, lPlatform_FileRead(h, buf, 100));
    EXPECT_EQ(bytes(33), std::string(buf, 33));
    EXPECT_EQ(0u, lPlatform_FileRead(h, buf, 100)) << "at the end";

    // A seek answers the new position, counted from the start: 33 - 4 = 29, which leaves four
    // bytes for the next read, although it asks for ten.
    EXPECT_EQ(29, lPlatform_FileSeek(h, -4, L_IO_SEEK_END));
    EXPECT_EQ(4u, lPlatform_FileRead(h, buf, 10));
    EXPECT_EQ(bytes(33).substr(29), std::string(buf, 4));

    EXPECT_EQ(2, lPlatform_FileSeek(h, 2, L_IO_SEEK_SET));
    EXPECT_EQ(5, lPlatform_FileSeek(h, 3, L_IO_SEEK_CUR));
    // 3 is none of the three origins used above. The position stays at 5, which the one-byte read
    // then confirms by returning 'F'.
    EXPECT_EQ(5, lPlatform_FileSeek(h, 9, (L_IO_SEEK)3)) << "unknown origin leaves the position";
    EXPECT_EQ(1u, lPlatform_FileRead(h, buf, 1));
    EXPECT_EQ('F', buf[0]);

    // Seeking doesn't clamp: 50 and -3 are both kept as the position, so it is the read that has
    // to check both ends of the file.
    EXPECT_EQ(50, lPlatform_FileSeek(h, 50, L_IO_SEEK_SET)) << "past the end is accepted";
    EXPECT_EQ(50, lPlatform_FileTell(h));
    EXPECT_EQ(0u, lPlatform_FileRead(h, buf, 10));
    EXPECT_EQ(-3, lPlatform_FileSeek(h, -3, L_IO_SEEK_SET));
    EXPECT_EQ(0u, lPlatform_FileRead(h, buf, 10)) << "before the start reads nothing";

    EXPECT_EQ(0u, lPlatform_FileWrite(h, buf, 10)) << "the disc cannot be written";
    EXPECT_EQ(0u, lPlatform_FileRead(h, nullptr, 10));
    // Back inside the file first; at -3 the next read would return 0 whatever count it was given.
    lPlatform_FileSeek(h, 0, L_IO_SEEK_SET);
    EXPECT_EQ(0u, lPlatform_FileRead(h, buf, 0));
    lPlatform_FileClose(h);
    // Closing returns the file's buffer to the second heap in full.
    EXPECT_EQ(freeBefore, MEMGetTotalFreeSizeForExpHeap(MyDemoHeap2));
}

TEST_F(FileTest, EmptyFileOpensWithoutABufferOrARead) {
    ASSERT_TRUE(disc.write("empty.bin", std::string()));
    u32 freeBefore = MEMGetTotalFreeSizeForExpHeap(MyDemoHeap2);
    ReportCapture report;
    void* h = lPlatform_FileOpen("empty.bin", L_IO_ACCESS_READ, L_IO_OPEN_EXISTING);
    // An empty file still gets a handle, which is how a caller tells it from a missing one.
    ASSERT_NE(nullptr, h);
    EXPECT_EQ("", report.text());
    EXPECT_EQ(freeBefore, MEMGetTotalFreeSizeForExpHeap(MyDemoHeap2));
    char buf[4];
    EXPECT_EQ(0u, lPlatform_FileLength(h));
    EXPECT_EQ(0u, lPlatform_FileRead(h, buf, 4));
    lPlatform_FileClose(h);
}

TEST_F(FileTest, RefusedOpensAnswerNullWithoutAMessage) {
    ASSERT_TRUE(disc.write("wii/a.bin", std::string("abc")));
    ReportCapture report;
    EXPECT_EQ(nullptr, lPlatform_FileOpen("wii/missing.bin", L_IO_ACCESS_READ, L_IO_OPEN_DEFAULT));
    EXPECT_EQ(nullptr, lPlatform_FileOpen("wii/a.bin", L_IO_ACCESS_WRITE, L_IO_OPEN_DEFAULT));
    // A directory is refused in the same way as a missing file.
    EXPECT_EQ(nullptr, lPlatform_FileOpen("wii", L_IO_ACCESS_READ, L_IO_OPEN_DEFAULT));
    EXPECT_EQ(nullptr, lPlatform_FileOpen(nullptr, L_IO_ACCESS_READ, L_IO_OPEN_DEFAULT));
    EXPECT_EQ("", report.text());

    void* h = lPlatform_FileOpen("wii/a.bin", L_IO_ACCESS_READWRITE, L_IO_OPEN_ALWAYS);
    ASSERT_NE(nullptr, h) << "READWRITE has the READ bit";
    EXPECT_EQ(L_IO_ACCESS_READWRITE, lPlatform_FileGetAccessMode(h));
    lPlatform_FileClose(h);
}

TEST_F(FileTest, NullHandlesAreReportedByName) {
    ReportCapture report;
    char buf[4];
    EXPECT_EQ(0u, lPlatform_FileRead(nullptr, buf, 4));
    EXPECT_EQ(0, lPlatform_FileSeek(nullptr, 4, L_IO_SEEK_SET));
    EXPECT_EQ(0, lPlatform_FileTell(nullptr));
    EXPECT_EQ(0u, lPlatform_FileLength(nullptr));
    EXPECT_EQ(0, (int)lPlatform_FileGetAccessMode(nullptr));
    lPlatform_FileClose(nullptr);
    // Comparing the whole log also pins that each call reports exactly once, under its own name.
    EXPECT_EQ("lPlatform_FileRead: Invalid file handle (NULL)\n"
              "lPlatform_FileSeek: Invalid file handle (NULL)\n"
              "lPlatform_FileTell: Invalid file handle (NULL)\n"
              "lPlatform_FileLength: Invalid file handle (NULL)\n"
              "lPlatform_FileGetAccessMode: Invalid file handle (NULL)\n"
              "lPlatform_FileClose: Invalid file handle (NULL)\n",
              report.text());
}

TEST_F(FileTest, DriveErrorsHoldTheLoadAndReachTheCallback) {
    ASSERT_TRUE(disc.write("wii/title.lsb", bytes(200)));
    // The number is how many polls a state lasts, one if absent, so this script holds the load for
    // 2 + 1 + 1 + 1 + 1 = 6 polls.
    ASSERT_TRUE(sdkhost::setDiscFaults("no-disc 2\nretry\nwrong-disc\nfatal\ncover-open\n"));
    lPlatformWii_Temp_SetIOCallback(recordCallback);
    ReportCapture report;

    // Logging the status starts nothing: every step of the script reaches the wait.
    void* h = lPlatform_FileOpen("wii/title.lsb", L_IO_ACCESS_READ, L_IO_OPEN_DEFAULT);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ("Reading 224 - status 1\n"
              "No disk\nNo disk\nRetry error\nWrong disk\nFatal error\n"
              "Read done\n",
              report.text());
    // Five errors give true. The closing false belongs to cover-open, which logs nothing; it is
    // not a sign of completion, since the one-fault load below ends with a single true.
    EXPECT_EQ((std::vector<bool>{true, true, true, true, true, false}), g_callbackErrors);
    char buf[200];
    EXPECT_EQ(200u, lPlatform_FileRead(h, buf, sizeof buf));
    EXPECT_EQ(bytes(200), std::string(buf, 200));
    lPlatform_FileClose(h);

    // A fault that lasts one poll reaches the callback too.
    g_callbackErrors.clear();
    report.clear();
    ASSERT_TRUE(sdkhost::setDiscFaults("no-disc\n"));
    h = lPlatform_FileOpen("wii/title.lsb", L_IO_ACCESS_READ, L_IO_OPEN_DEFAULT);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ("Reading 224 - status 1\nNo disk\nRead done\n", report.text());
    EXPECT_EQ(std::vector<bool>{true}, g_callbackErrors);
    lPlatform_FileClose(h);
    g_callbackErrors.clear();

    // Without a callback the load still waits the errors out.
    lPlatformWii_Temp_SetIOCallback(nullptr);
    ASSERT_TRUE(sdkhost::setDiscFaults("no-disc 3\n"));
    h = lPlatform_FileOpen("wii/title.lsb", L_IO_ACCESS_READ, L_IO_OPEN_DEFAULT);
    ASSERT_NE(nullptr, h);
    // Zero polls left shows that the load sat through all three faults and didn't return early.
    EXPECT_EQ(0, sdkhost::discFaultPollsLeft());
    EXPECT_TRUE(g_callbackErrors.empty());
    lPlatform_FileClose(h);
}

// Thrown by the callback when a load waits far longer than any drive state lasts.
struct StuckLoad {};
int g_waits = 0;
// Throwing is the way out of a load that would otherwise wait for ever: the exception leaves
// lPlatform_FileOpen and fails the test's EXPECT_NO_THROW instead of hanging the run.
void countWaits(bool) {
    if (++g_waits > 1000) throw StuckLoad();
}

// Raises SIGTERM, as the host's user would, at the twentieth pass of a waiting load.
int g_passes = 0;
// Compares with == so that the signal is raised once only, even if the load went on calling.
void terminateAtTwenty(bool) {
    if (++g_passes == 20) raise(SIGTERM);
}

// A load held by a drive error that never clears lets the host's requests through: with no
// power handling installed, SIGTERM asks the program to end, and the load gives up at the next
// pass, so that the program can end in order. (In a child: the request stays for the run.)
TEST_F(FileTest, ALoadHeldByADriveErrorGivesUpWhenTheProgramIsToEnd) {
    ASSERT_TRUE(disc.write("wii/title.lsb", bytes(200)));
    // In this style the child starts the program afresh and runs this test from its beginning, so
    // SetUp and the disc write happen there too and g_passes counts from 0.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The signal comes during the twentieth callback and the load stops before a twenty-first,
    // hence 20 passes. Zero blocks left means that the abandoned load freed what it had allocated.
    EXPECT_EXIT(
        {
            alarm(20);  // a load that never gives up fails the test
            sdkhost::setDiscFaults("no-disc 1000000\n");
            lPlatformWii_Temp_SetIOCallback(terminateAtTwenty);
            const int allocs = memStats.numAllocs;
            void* h = lPlatform_FileOpen("wii/title.lsb", L_IO_ACCESS_READ, L_IO_OPEN_DEFAULT);
            fprintf(stderr, "%s after %d passes, %d blocks left\n", h ? "read" : "given up", g_passes,
                    memStats.numAllocs - allocs);
            _exit(0);
        },
        testing::ExitedWithCode(0),
        "lPlatform_FileOpen: wii/title.lsb not read - the program is ending\ngiven up after 20 passes, 0 blocks left");
}

TEST_F(FileTest, AFileTheHostCannotReadFailsToOpenAtOnce) {
    ASSERT_TRUE(disc.write("wii/bad.bin", bytes(100)));
    u32 freeBefore = MEMGetTotalFreeSizeForExpHeap(MyDemoHeap2);
    int allocsBefore = memStats.numAllocs;
    g_waits = 0;
    lPlatformWii_Temp_SetIOCallback(countWaits);
    // Starts as a non-null value, so the later null check passes only if the open really returned
    // null.
    void* h = reinterpret_cast<void*>(1);
    {
        // Declared before the failing reads and so destroyed after them: the log covers the whole
        // time in which reads fail.
        FixedLog log;
        FailingHostReads failing;
        EXPECT_NO_THROW(h = lPlatform_FileOpen("wii/bad.bin", L_IO_ACCESS_READ, L_IO_OPEN_DEFAULT));
        EXPECT_EQ(allocsBefore, memStats.numAllocs) << "the handle is freed";
        EXPECT_STREQ("Reading 128 - status 1\nlPlatform_FileOpen: cannot read wii/bad.bin\n", log.text());
    }
    EXPECT_EQ(nullptr, h) << "the caller takes it as a missing file";
    // A read failure ends the load, unlike a drive error, which is waited out; the callback may
    // run once at most.
    EXPECT_LE(g_waits, 1);
    EXPECT_EQ(freeBefore, MEMGetTotalFreeSizeForExpHeap(MyDemoHeap2));

    // The same file opens once the host can read it.
    h = lPlatform_FileOpen("wii/bad.bin", L_IO_ACCESS_READ, L_IO_OPEN_DEFAULT);
    ASSERT_NE(nullptr, h);
    lPlatform_FileClose(h);
}

TEST_F(FileTest, AFileLargerThanTheSecondHeapFailsToOpen) {
    // A sparse file: large on paper, nothing on the host's disc.
    ASSERT_TRUE(disc.write("huge.bin", std::string()));
    int fd = open((disc.root() + "/huge.bin").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // One MiB more than the configured second memory, so no heap within it can hold the file.
    ASSERT_EQ(0, ftruncate(fd, (off_t)sdkhost::config().mem2Bytes + (1 << 20)));
    close(fd);

    FixedLog log;
    u32 freeBefore = MEMGetTotalFreeSizeForExpHeap(MyDemoHeap2);
    int allocsBefore = memStats.numAllocs;
    void* h = lPlatform_FileOpen("huge.bin", L_IO_ACCESS_READ, L_IO_OPEN_DEFAULT);
    EXPECT_EQ(allocsBefore, memStats.numAllocs) << "the handle is freed";
    EXPECT_EQ(nullptr, h);
    // The byte count in the text follows from the configuration: 67108864 (64 MiB) + 1048576 =
    // 68157440. Another mem2Bytes needs another figure here.
    EXPECT_STREQ("lPlatform_FileOpen: no memory to read huge.bin (68157440 bytes)\n", log.text());
    EXPECT_EQ(freeBefore, MEMGetTotalFreeSizeForExpHeap(MyDemoHeap2));
}

} // namespace
