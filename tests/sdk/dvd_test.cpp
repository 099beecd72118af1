// The host disc: names, reads and their completion, and injected drive faults.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "failing_reads.h"
#include "report_capture.h"
#include "sdk/dvd.h"
#include "sdk/host.h"
#include "temp_disc.h"

namespace {

// Filled by the read callback and checked by the tests. It is a global because the callback is a
// plain function with no way to reach the fixture; SetUp resets it, so each test counts from zero.
struct Completion {
    int calls = 0;
    s32 result = 0;
};
Completion g_completion;

// Counts calls as well as keeping the result, since a read that completes with 0 bytes would
// otherwise look the same as one that never completed.
void onRead(s32 result, DVDFileInfo*) {
    ++g_completion.calls;
    g_completion.result = result;
}

class DvdTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(disc.ok());
        sdkhost::setDiscFaults(nullptr);
        g_completion = Completion();
    }
    void TearDown() override {
        // The script path and the fault steps live outside the fixture, so a test that sets them
        // would hold back the reads of the next one.
        sdkhost::config().discFaultScript[0] = '\0';
        sdkhost::setDiscFaults(nullptr);
    }

    // A name that does not resolve gives entry -1, which DVDFastOpen refuses, so false covers both
    // an unknown name and an entry that cannot be opened.
    bool open(const char* path, DVDFileInfo* fi) { return DVDFastOpen(DVDConvertPathToEntrynum(path), fi) == TRUE; }

    TempDisc disc;
};

TEST_F(DvdTest, NamesResolveIgnoringCaseComponentByComponent) {
    ASSERT_TRUE(disc.write("wii/title.lsb", std::string("probe")));
    ASSERT_TRUE(disc.write("wii/FE.LSB", std::string("bank")));
    ASSERT_TRUE(disc.write("wii/Audio/Cues/Tune.OGG", std::string("ogg")));

    s32 title = DVDConvertPathToEntrynum("wii/title.lsb");
    ASSERT_GE(title, 0);
    EXPECT_EQ(title, DVDConvertPathToEntrynum("WII/Title.LSB"));
    // The leading slash, the empty component and the "." all drop out, leaving wii and title.lsb.
    EXPECT_EQ(title, DVDConvertPathToEntrynum("/wii//./title.lsb"));
    EXPECT_GE(DVDConvertPathToEntrynum("wii/fe.lsb"), 0);
    EXPECT_GE(DVDConvertPathToEntrynum("wii/audio/cues/tune.ogg"), 0);
    EXPECT_NE(title, DVDConvertPathToEntrynum("wii/fe.lsb"));

    // Each path fails for its own reason: empty, last name missing, a file used as a folder, a
    // ".." component, first folder missing. The ".." path would reach an existing file if it were
    // followed.
    const char* refused[] = {"", "wii/missing.lsb", "wii/title.lsb/x", "wii/../wii/title.lsb", "nowhere/title.lsb"};
    for (const char* path : refused) EXPECT_EQ(-1, DVDConvertPathToEntrynum(path)) << path;
    EXPECT_EQ(-1, DVDConvertPathToEntrynum(nullptr));

    DVDFileInfo fi;
    EXPECT_FALSE(open("wii", &fi)) << "a folder is not a file";
    // Opening a FIFO for reading normally blocks until a writer comes, so an open that did not
    // check the file type first would hang here instead of failing.
    ASSERT_EQ(0, mkfifo((disc.root() + "/wii/pipe").c_str(), 0644));
    EXPECT_FALSE(open("wii/pipe", &fi)) << "a pipe is not a file, and opening it waits for no writer";
    EXPECT_FALSE(DVDFastOpen(-1, &fi));
    EXPECT_FALSE(DVDFastOpen(1 << 20, &fi));
    ASSERT_TRUE(open("WII/fe.lsb", &fi));
    // "bank" has 4 bytes and "probe" has 5, so the length also shows that the name led to the
    // right file.
    EXPECT_EQ(4u, fi.length);
    EXPECT_TRUE(DVDClose(&fi));
    EXPECT_FALSE(DVDClose(&fi)) << "closed twice";
}

TEST_F(DvdTest, NoDiscFolderMeansNoFiles) {
    char saved[1024];
    // A copy, not a pointer: the folder setting is emptied in place below and has to be put back
    // for the later tests.
    snprintf(saved, sizeof saved, "%s", sdkhost::config().discDir);
    ASSERT_TRUE(disc.write("a.bin", std::string("x")));
    sdkhost::config().discDir[0] = '\0';
    EXPECT_EQ(-1, DVDConvertPathToEntrynum("a.bin"));
    snprintf(sdkhost::config().discDir, sizeof sdkhost::config().discDir, "%s", saved);
    EXPECT_GE(DVDConvertPathToEntrynum("a.bin"), 0);
}

TEST_F(DvdTest, AsyncReadCompletesAtTheNextPollAndZeroFillsPastTheEnd) {
    ASSERT_TRUE(disc.write("data.bin", std::string("0123456789")));
    DVDFileInfo fi;
    ASSERT_TRUE(open("data.bin", &fi));
    ASSERT_EQ(10u, fi.length);

    alignas(32) u8 buf[32];
    // 0xAA occurs neither in the file nor in the zero fill, so untouched, copied and filled bytes
    // can be told apart.
    memset(buf, 0xAA, sizeof buf);
    // Reads 32 bytes from offset 4 of a 10-byte file: 6 bytes come from the file and the other 26
    // must be zero.
    ASSERT_TRUE(DVDReadAsyncPrio(&fi, buf, 32, 4, onRead, 2));
    EXPECT_EQ(0, g_completion.calls) << "never inside the call";
    EXPECT_EQ(0xAA, buf[0]);
    EXPECT_FALSE(DVDReadAsyncPrio(&fi, buf, 32, 0, onRead, 2)) << "one read per command block";

    // Asking for the status is what finishes the read: this one call fills the buffer, runs the
    // callback and returns the end state.
    EXPECT_EQ(DVD_STATE_END, DVDGetCommandBlockStatus(&fi.cb));
    EXPECT_EQ(1, g_completion.calls);
    // The result is the length asked for, not the 6 bytes the file could supply.
    EXPECT_EQ(32, g_completion.result);
    EXPECT_EQ(0, memcmp(buf, "456789", 6));
    for (int i = 6; i < 32; ++i) EXPECT_EQ(0, buf[i]) << i;
    EXPECT_EQ(DVD_STATE_END, DVDGetCommandBlockStatus(&fi.cb));
    EXPECT_EQ(1, g_completion.calls) << "completed once";

    // Synchronous reads, also zero-filled; bad arguments refused.
    memset(buf, 0xAA, sizeof buf);
    // Offset 8 leaves "89", then six zeros; the return value again counts the fill.
    EXPECT_EQ(8, DVDReadPrio(&fi, buf, 8, 8, 2));
    EXPECT_EQ(0, memcmp(buf, "89\0\0\0\0\0\0", 8));
    EXPECT_EQ(-1, DVDReadPrio(&fi, buf, -1, 0, 2));
    EXPECT_FALSE(DVDReadAsyncPrio(&fi, nullptr, 32, 0, onRead, 2));
    DVDClose(&fi);
    EXPECT_FALSE(DVDReadAsyncPrio(&fi, buf, 32, 0, onRead, 2)) << "closed";
}

TEST_F(DvdTest, AReadTheHostCannotDoEndsShortAndNeverFatal) {
    ASSERT_TRUE(disc.write("bad.bin", std::string("0123456789")));
    DVDFileInfo fi;
    ASSERT_TRUE(open("bad.bin", &fi));
    alignas(32) u8 buf[32];
    const u8 zeros[32] = {};
    {
        // The file is opened before host reads start to fail, so only the reads are affected. The
        // failure lasts until this block ends.
        FailingHostReads failing;
        memset(buf, 0xAA, sizeof buf);
        ASSERT_TRUE(DVDReadAsyncPrio(&fi, buf, 32, 0, onRead, 2));
        // A failed host read still ends in the normal end state; only the result of 0 tells it
        // from a good one.
        EXPECT_EQ(DVD_STATE_END, DVDGetCommandBlockStatus(&fi.cb));
        EXPECT_EQ(1, g_completion.calls);
        EXPECT_EQ(0, g_completion.result) << "no byte was transferred";
        EXPECT_EQ(0u, fi.cb.transferredSize);
        EXPECT_EQ(0, memcmp(buf, zeros, sizeof buf)) << "what was not read is zero";
        EXPECT_EQ(DVD_STATE_END, DVDGetCommandBlockStatus(&fi.cb)) << "the block stays done";

        // A finished block takes a new read even after a failure. This one is completed through
        // the drive status, and the count goes on to 2 because nothing resets it within a test.
        ASSERT_TRUE(DVDReadAsyncPrio(&fi, buf, 32, 0, onRead, 2));
        EXPECT_EQ(DVD_STATE_END, DVDGetDriveStatus());
        EXPECT_EQ(2, g_completion.calls);
        EXPECT_EQ(0, g_completion.result);
        EXPECT_EQ(0, DVDReadPrio(&fi, buf, 8, 0, 2));
    }
    EXPECT_EQ(8, DVDReadPrio(&fi, buf, 8, 0, 2)) << "the file reads again once the host can";
    DVDClose(&fi);
}

TEST_F(DvdTest, DriveStatusPollCompletesPendingReads) {
    // 200 bytes is more than the 128 read, so the last byte of the buffer must come from the file
    // and not from the zero fill.
    ASSERT_TRUE(disc.write("wii/title.lsb", std::vector<unsigned char>(200, 7)));
    DVDFileInfo fi;
    ASSERT_TRUE(open("wii/title.lsb", &fi));
    alignas(32) u8 buf[128];
    ASSERT_TRUE(DVDReadAsyncPrio(&fi, buf, 128, 0, onRead, 2));
    EXPECT_EQ(DVD_STATE_END, DVDGetDriveStatus());
    EXPECT_EQ(1, g_completion.calls);
    EXPECT_EQ(128, g_completion.result);
    EXPECT_EQ(7, buf[127]);
    DVDClose(&fi);
}

TEST_F(DvdTest, AnOpenFileStaysReadableAndCloseDropsItsRead) {
    ASSERT_TRUE(disc.write("gone.bin", std::string("abcd")));
    DVDFileInfo fi;
    ASSERT_TRUE(open("gone.bin", &fi));
    // On a POSIX host a removed file stays readable through a handle that is already open, so this
    // passes only if the read does not look the name up again.
    ASSERT_EQ(0, remove((disc.root() + "/gone.bin").c_str()));
    alignas(32) u8 buf[32] = {};
    EXPECT_EQ(4, DVDReadPrio(&fi, buf, 4, 0, 2));
    EXPECT_EQ(0, memcmp(buf, "abcd", 4));

    ASSERT_TRUE(DVDReadAsyncPrio(&fi, buf, 32, 0, onRead, 2));
    DVDClose(&fi);
    // This poll would run the callback if closing had left the read pending.
    EXPECT_EQ(DVD_STATE_END, DVDGetDriveStatus());
    EXPECT_EQ(0, g_completion.calls);
}

TEST_F(DvdTest, CancelDropsAPendingRead) {
    ASSERT_TRUE(disc.write("m.thp", std::string("movie")));
    DVDFileInfo fi;
    ASSERT_TRUE(open("m.thp", &fi));
    alignas(32) u8 buf[32];
    ASSERT_TRUE(DVDReadAsyncPrio(&fi, buf, 32, 0, onRead, 2));
    EXPECT_EQ(0, DVDCancel(&fi.cb));
    EXPECT_EQ(DVD_STATE_CANCELED, DVDGetCommandBlockStatus(&fi.cb));
    // Gives a read that was only marked as cancelled the chance to complete; the returned state
    // does not matter here.
    DVDGetDriveStatus();
    EXPECT_EQ(0, g_completion.calls);
    DVDClose(&fi);
}

TEST_F(DvdTest, FaultStepsHoldTheReadBackPollByPoll) {
    ASSERT_TRUE(disc.write("f.bin", std::string("fault")));
    // A step is a state name or a bare status number, with an optional count that defaults to 1.
    // Comments and blank lines add nothing, so the polls are 1 + 2 + 1 + 1 + 1 + 1 + 1 + 1 = 9.
    ASSERT_TRUE(sdkhost::setDiscFaults("# a held-up read\n"
                                       "busy\n"
                                       "no-disc 2   # taken out\n"
                                       "\n"
                                       "wrong-disc\n"
                                       "cover-open\n"
                                       "retry\n"
                                       "fatal\n"
                                       "waiting\n"
                                       "8\n"));
    EXPECT_EQ(9, sdkhost::discFaultPollsLeft());
    DVDFileInfo fi;
    ASSERT_TRUE(open("f.bin", &fi));
    alignas(32) u8 buf[32];
    ASSERT_TRUE(DVDReadAsyncPrio(&fi, buf, 32, 0, onRead, 2));

    const s32 expected[] = {DVD_STATE_BUSY,       DVD_STATE_NO_DISK, DVD_STATE_NO_DISK, DVD_STATE_WRONG_DISK,
                            DVD_STATE_COVER_OPEN, DVD_STATE_RETRY,   DVD_STATE_FATAL_ERROR, DVD_STATE_WAITING};
    // Each poll uses up one step and reports its state while the read stays pending, even through
    // the fatal one. Eight of the nine polls go here.
    for (s32 state : expected) {
        EXPECT_EQ(state, DVDGetCommandBlockStatus(&fi.cb));
        EXPECT_EQ(0, g_completion.calls);
    }
    // The drive status is a poll of its own and sees the last step.
    EXPECT_EQ(1, sdkhost::discFaultPollsLeft());
    EXPECT_EQ(8, DVDGetDriveStatus());
    EXPECT_EQ(0, g_completion.calls);
    // No steps are left, so this poll completes the read that was held back.
    EXPECT_EQ(DVD_STATE_END, DVDGetCommandBlockStatus(&fi.cb));
    EXPECT_EQ(1, g_completion.calls);
    EXPECT_EQ(0, memcmp(buf, "fault", 5));
    EXPECT_EQ(DVD_STATE_END, DVDGetDriveStatus()) << "ready for good";
    DVDClose(&fi);
}

TEST_F(DvdTest, ReadyStepsLetPollsThroughBeforeAFault) {
    // The last line has no newline and still counts as a step.
    ASSERT_TRUE(sdkhost::setDiscFaults("ready 2\nno-disc"));
    EXPECT_EQ(DVD_STATE_END, DVDGetDriveStatus());
    EXPECT_EQ(DVD_STATE_END, DVDGetDriveStatus());
    EXPECT_EQ(DVD_STATE_NO_DISK, DVDGetDriveStatus());
    EXPECT_EQ(DVD_STATE_END, DVDGetDriveStatus());

    int result = -1;
    // A lambda converts to a plain callback only if it captures nothing, so the result travels
    // through a static pointer.
    static int* s_result;
    s_result = &result;
    // One step covers one check: the first uses it up and reports 0, the second finds the drive
    // ready and reports 1.
    ASSERT_TRUE(sdkhost::setDiscFaults("wrong-disc"));
    EXPECT_TRUE(DVDCheckDiskAsync(nullptr, [](s32 r, DVDCommandBlock*) { *s_result = r; }));
    EXPECT_EQ(0, result) << "callback runs inside the call";
    EXPECT_TRUE(DVDCheckDiskAsync(nullptr, [](s32 r, DVDCommandBlock*) { *s_result = r; }));
    EXPECT_EQ(1, result);
}

TEST_F(DvdTest, FaultScriptComesFromTheConfiguredFile) {
    ASSERT_TRUE(disc.write("faults.txt", std::string("retry 3\n")));
    std::string path = disc.root() + "/faults.txt";
    snprintf(sdkhost::config().discFaultScript, sizeof sdkhost::config().discFaultScript, "%s", path.c_str());
    // Asking for the count is enough to load the configured file; no drive poll has to come first.
    EXPECT_EQ(3, sdkhost::discFaultPollsLeft());
    EXPECT_EQ(DVD_STATE_RETRY, DVDGetDriveStatus());
    // One of the three retries is used up. Loading the file again would have put the count back to
    // 3.
    EXPECT_EQ(2, sdkhost::discFaultPollsLeft()) << "not read again while the setting stays";
}

TEST_F(DvdTest, BadFaultScriptsAreRefusedWhole) {
    ReportCapture report;
    std::string many;
    for (int i = 0; i < 257; ++i) many += "busy\n";
    struct Case {
        std::string text, message;
    };
    // The large numbers catch silent wrapping: 4294967297 is 2^32 + 1 and would become status 1 if
    // cut to 32 bits, while 99999999999999999999 does not even fit in 64.
    const Case bad[] = {
        {"jammed\n", "line 1: cannot read the fault step"},
        {"busy 0\n", "line 1: cannot read the fault step: a count is 1 to 1000000"},
        {"busy 2 3\n", "line 1: cannot read the fault step"},
        {"no-disc x\n", "line 1: cannot read the fault step"},
        {"busy\n12abc\n", "line 2: cannot read the fault step"},
        {"busy\nretry 1000001\n", "line 2: cannot read the fault step: a count is 1 to 1000000"},
        {"busy 9223372036854775807\n", "line 1: cannot read the fault step: a count is 1 to 1000000"},
        {"busy 99999999999999999999\n", "line 1: cannot read the fault step: a count is 1 to 1000000"},
        {"4294967297\n", "line 1: cannot read the fault step: a status is a 32-bit number"},
        {"-2147483649 2\n", "line 1: cannot read the fault step: a status is a 32-bit number"},
        {"busy\n" + std::string(300, 'x') + "\n", "line 2: line too long"},
        {many, "line 257: more than 256 steps"},
    };
    for (const Case& c : bad) {
        // Without this, a message from an earlier case could satisfy the search below.
        report.clear();
        EXPECT_FALSE(sdkhost::setDiscFaults(c.text.c_str())) << c.message;
        // Nothing of a refused script is kept, not even the good "busy" line that comes before a
        // bad one.
        EXPECT_EQ(0, sdkhost::discFaultPollsLeft()) << c.message;
        EXPECT_NE(std::string::npos, report.text().find("DVD: fault steps " + c.message)) << report.text();
    }
    EXPECT_EQ(DVD_STATE_END, DVDGetDriveStatus());

    // The limits themselves are accepted.
    ASSERT_TRUE(sdkhost::setDiscFaults("busy 1000000\n2147483647 1000000\n-2147483648\n"));
    // 1000000 + 1000000 + 1: the last step has no count and adds a single poll.
    EXPECT_EQ(2000001, sdkhost::discFaultPollsLeft());
    EXPECT_EQ(DVD_STATE_BUSY, DVDGetDriveStatus());
    // "busy" and its newline are 5 characters, so this drops one of the 257 lines and leaves
    // exactly the limit. The new script replaces the old one, whose remaining polls are not added.
    ASSERT_TRUE(sdkhost::setDiscFaults(many.substr(5).c_str()));
    EXPECT_EQ(256, sdkhost::discFaultPollsLeft());
}

} // namespace
