// Internal storage: the folder and its home directory, files by path, asynchronous calls, safe
// files that replace a file whole or not at all, the space check and the quota, the error
// script and the banner record.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "report_capture.h"
#include "sdk/nand.h"
#include "temp_nand.h"

namespace {

using Bytes = std::vector<unsigned char>;

const char* const kHome = NAND_HOME_DIR;

Bytes pattern(size_t n, unsigned char seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = (unsigned char)(seed + i * 7);
    return b;
}

// Creates path in the storage holding bytes.
void makeFile(const char* path, const Bytes& bytes) {
    ASSERT_EQ(NAND_RESULT_OK, NANDCreate(path, NAND_PERM_OWNER_READ | NAND_PERM_OWNER_WRITE, 0));
    NANDFileInfo f;
    ASSERT_EQ(NAND_RESULT_OK, NANDOpen(path, &f, NAND_ACCESS_WRITE));
    ASSERT_EQ((s32)bytes.size(), NANDWrite(&f, bytes.data(), (u32)bytes.size()));
    ASSERT_EQ(NAND_RESULT_OK, NANDClose(&f));
}

// Puts an environment variable back as it was when the guard goes.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : m_name(name), m_had(getenv(name) != nullptr) {
        if (m_had) m_value = getenv(name);
    }
    ~EnvGuard() { m_had ? (void)setenv(m_name, m_value.c_str(), 1) : (void)unsetenv(m_name); }

private:
    const char* m_name;
    bool m_had;
    std::string m_value;
};

int entries(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return -1;
    int n = 0;
    while (struct dirent* e = readdir(dir)) n += strcmp(e->d_name, ".") && strcmp(e->d_name, "..");
    closedir(dir);
    return n;
}

// Every asynchronous completion, as the storage handed it over.
struct Completion {
    int calls = 0;
    s32 result = 1;
    NANDCommandBlock* block = nullptr;
};
Completion g_done;
void onDone(s32 result, NANDCommandBlock* block) {
    ++g_done.calls;
    g_done.result = result;
    g_done.block = block;
}

class NandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(nand.ok());
        g_done = Completion();
    }
    TempNand nand;
    u8 work[NAND_BLOCK_SIZE];
};

TEST_F(NandTest, TheFolderComesFromTheConfigurationOrTheDataHome) {
    char home[NAND_MAX_PATH] = {};
    ASSERT_EQ(NAND_RESULT_OK, NANDGetHomeDir(home));
    EXPECT_STREQ("/title/quorlin/data", home);
    EXPECT_EQ(nand.root(), sdkhost::nandRoot());
    EXPECT_TRUE(TempNand::exists(nand.host(kHome)));
    EXPECT_TRUE(TempNand::exists(nand.host("/tmp")));

    // Without a configured folder: $XDG_DATA_HOME/quorlin, a relative value ignored for
    // ~/.local/share/quorlin.
    TempDir data("quorlin-xdg");
    EnvGuard homeGuard("HOME"), dataGuard("XDG_DATA_HOME");
    char configured[1024];
    snprintf(configured, sizeof configured, "%s", sdkhost::config().storageDir);
    sdkhost::config().storageDir[0] = '\0';
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    EXPECT_EQ(data / "quorlin", sdkhost::nandRoot());
    ASSERT_EQ(NAND_RESULT_OK, NANDGetHomeDir(home));
    EXPECT_TRUE(TempNand::exists(data / "quorlin/title/quorlin/data"));
    setenv("XDG_DATA_HOME", "relative/path", 1);
    setenv("HOME", data.path().c_str(), 1);
    EXPECT_EQ(data / ".local/share/quorlin", sdkhost::nandRoot());

    snprintf(sdkhost::config().storageDir, sizeof sdkhost::config().storageDir, "%s", configured);
}

TEST_F(NandTest, StaleWorkingCopiesAreRemovedWhenTheFolderIsTakenIntoUse) {
    ASSERT_EQ(NAND_RESULT_OK, NANDChangeDir(kHome));
    ASSERT_TRUE(TempNand::write(nand.host("/tmp/left-behind"), pattern(10, 1)));
    // A change of folder and back makes it ready again, as a new start of the program would.
    TempNand other;
    ASSERT_EQ(NAND_RESULT_OK, NANDChangeDir("/"));
    snprintf(sdkhost::config().storageDir, sizeof sdkhost::config().storageDir, "%s", nand.root().c_str());
    ASSERT_EQ(NAND_RESULT_OK, NANDChangeDir(kHome));
    EXPECT_FALSE(TempNand::exists(nand.host("/tmp/left-behind")));
}

// The note a restart leaves for the hold it kept open at fd: this process, the descriptor and the
// folder open there (or, for a note that names another, the one open at identityOf).
std::string restartsNote(int fd, int identityOf = -1) {
    struct stat st;
    if (fstat(identityOf < 0 ? fd : identityOf, &st) != 0) return "";
    return std::to_string(getpid()) + ":" + std::to_string(fd) + ":" + std::to_string((unsigned long long)st.st_dev) +
           ":" + std::to_string((unsigned long long)st.st_ino);
}

// A restart hands its hold on the storage folder to the program it starts again. A hold on a
// folder that is no longer the storage (moved or replaced meanwhile) is let go, so that the
// folder it holds is not kept from other programs for as long as this one runs.
TEST_F(NandTest, ARestartsHoldOnAnotherFolderIsLetGo) {
    TempDir gone;
    const int held = open(gone.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(0, flock(held, LOCK_EX | LOCK_NB));
    ASSERT_EQ(0, setenv("QUORLIN_RESTART_NAND", restartsNote(held).c_str(), 1));
    char error[1200];
    EXPECT_TRUE(sdkhost::claimNandRoot(error, sizeof error)) << error;
    EXPECT_EQ(nullptr, getenv("QUORLIN_RESTART_NAND"));
    const int other = open(gone.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    EXPECT_EQ(0, flock(other, LOCK_EX | LOCK_NB)) << "the other folder is still held";
    close(other);
}

// A note set by hand names this process and any descriptor: one that is not the folder the note
// names, as a restart writes it, is not the program's to close (a file, a folder of the caller's,
// standard error as the program's test shows) and is left open as it was.
TEST_F(NandTest, ANoteNamingAnotherDescriptorLeavesItOpen) {
    TempDir other;
    const std::string file = other / "file";
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_NE(nullptr, f);
    fclose(f);
    const int opened[] = {open(file.c_str(), O_RDONLY), open(other.path().c_str(), O_RDONLY | O_DIRECTORY)};
    struct Case {
        const char* what;
        int fd;
        std::string note;
    } cases[] = {
        {"a file", opened[0], std::to_string(getpid()) + ":" + std::to_string(opened[0])},
        {"a folder", opened[1], std::to_string(getpid()) + ":" + std::to_string(opened[1])},
        {"a folder other than the note names", opened[1], restartsNote(opened[1], opened[0])},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(c.fd, 0);
        TempNand fresh;  // a folder not yet taken, so that the note is read
        ASSERT_EQ(0, setenv("QUORLIN_RESTART_NAND", c.note.c_str(), 1));
        char error[1200];
        EXPECT_TRUE(sdkhost::claimNandRoot(error, sizeof error)) << error;
        EXPECT_EQ(nullptr, getenv("QUORLIN_RESTART_NAND"));
        EXPECT_EQ(0, fcntl(c.fd, F_GETFD)) << "closed, or to be closed on exec";
    }
    for (int fd : opened) close(fd);
}

TEST_F(NandTest, FilesAreMadeWrittenReadAndDeletedByPath) {
    ASSERT_EQ(NAND_RESULT_OK, NANDChangeDir(kHome));
    Bytes data = pattern(100, 3);
    makeFile("save.dat", data);  // relative to the home directory
    EXPECT_EQ(data, TempNand::read(nand.home("save.dat")));
    EXPECT_EQ(NAND_RESULT_EXISTS, NANDCreate("save.dat", 0x30, 0));

    NANDFileInfo f;
    ASSERT_EQ(NAND_RESULT_OK, NANDOpen(std::string(kHome).append("/save.dat").c_str(), &f, NAND_ACCESS_READ));
    Bytes back(200, 0xEE);
    EXPECT_EQ(60, NANDRead(&f, back.data(), 60));
    EXPECT_EQ(40, NANDRead(&f, back.data() + 60, 140));  // the rest, to the end
    EXPECT_EQ(Bytes(data.begin(), data.end()), Bytes(back.begin(), back.begin() + 100));
    EXPECT_EQ(NAND_RESULT_ACCESS, NANDWrite(&f, data.data(), 1));
    EXPECT_EQ(NAND_RESULT_OK, NANDClose(&f));
    EXPECT_EQ(NAND_RESULT_INVALID, NANDRead(&f, back.data(), 1)) << "a closed record";
    EXPECT_EQ(NAND_RESULT_INVALID, NANDClose(&f));

    EXPECT_EQ(NAND_RESULT_NOTEMPTY, NANDDelete(kHome));
    EXPECT_EQ(NAND_RESULT_OK, NANDDelete("save.dat"));
    EXPECT_FALSE(TempNand::exists(nand.home("save.dat")));
    EXPECT_EQ(NAND_RESULT_NOEXISTS, NANDDelete("save.dat"));
    EXPECT_EQ(NAND_RESULT_NOEXISTS, NANDOpen("save.dat", &f, NAND_ACCESS_READ));
}

TEST_F(NandTest, PathsAndModesAreChecked) {
    struct Case {
        const char* path;
        s32 result;
    } cases[] = {
        {"", NAND_RESULT_INVALID},
        {"/title/../etc", NAND_RESULT_INVALID},
        {"./save.dat", NAND_RESULT_INVALID},
        {"thirteenchars", NAND_RESULT_INVALID},
        {"/aaaaaaaaaaaa/bbbbbbbbbbbb/cccccccccccc/dddddddddddd/eeeeeeeeeeee", NAND_RESULT_INVALID},
        {"/no/such/folder/f", NAND_RESULT_NOEXISTS},
        {"twelve.chars", NAND_RESULT_OK},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, NANDCreate(c.path, 0x30, 0)) << c.path;
    NANDFileInfo f;
    EXPECT_EQ(NAND_RESULT_INVALID, NANDOpen("twelve.chars", &f, 0));
    EXPECT_EQ(NAND_RESULT_INVALID, NANDOpen("/title", &f, NAND_ACCESS_READ)) << "a folder";
    EXPECT_EQ(NAND_RESULT_INVALID, NANDChangeDir("twelve.chars"));
    EXPECT_EQ(NAND_RESULT_NOEXISTS, NANDChangeDir("/nowhere"));

    // Permissions hold for any user: a file made read-only cannot be opened for writing.
    ASSERT_EQ(NAND_RESULT_OK, NANDCreate("readonly", NAND_PERM_OWNER_READ | NAND_PERM_GROUP_READ, 0));
    struct stat st;
    ASSERT_EQ(0, stat(nand.host("/readonly").c_str(), &st));
    EXPECT_EQ(0440u, st.st_mode & 0777);
    EXPECT_EQ(NAND_RESULT_ACCESS, NANDOpen("readonly", &f, NAND_ACCESS_RW));
    EXPECT_EQ(NAND_RESULT_ACCESS, NANDSimpleSafeOpen("readonly", &f, NAND_ACCESS_WRITE, work, sizeof work));
    EXPECT_EQ(NAND_RESULT_OK, NANDOpen("readonly", &f, NAND_ACCESS_READ));
    EXPECT_EQ(NAND_RESULT_OK, NANDClose(&f));
}

TEST_F(NandTest, AtMostFifteenFilesAreOpen) {
    makeFile("/f", pattern(1, 0));
    NANDFileInfo files[NAND_MAX_FD + 1];
    for (int i = 0; i < NAND_MAX_FD; ++i) ASSERT_EQ(NAND_RESULT_OK, NANDOpen("/f", &files[i], NAND_ACCESS_READ));
    EXPECT_EQ(NAND_RESULT_MAXFD, NANDOpen("/f", &files[NAND_MAX_FD], NAND_ACCESS_READ));
    ASSERT_EQ(NAND_RESULT_OK, NANDClose(&files[3]));
    EXPECT_EQ(NAND_RESULT_OK, NANDOpen("/f", &files[NAND_MAX_FD], NAND_ACCESS_READ));
    EXPECT_EQ(NAND_RESULT_INVALID, NANDClose(&files[3])) << "the old record of a slot used again";
    for (int i = 0; i <= NAND_MAX_FD; ++i) {
        if (i != 3) {
            EXPECT_EQ(NAND_RESULT_OK, NANDClose(&files[i]));
        }
    }
}

TEST_F(NandTest, AsynchronousCallsCompleteOnceWithTheirResult) {
    NANDCommandBlock block;
    NANDFileInfo f;
    EXPECT_EQ(NAND_RESULT_OK, NANDOpenAsync("/missing", &f, NAND_ACCESS_READ, onDone, &block));
    EXPECT_EQ(1, g_done.calls);
    EXPECT_EQ(NAND_RESULT_NOEXISTS, g_done.result);
    EXPECT_EQ(&block, g_done.block);

    makeFile("/f", pattern(64, 9));
    g_done = Completion();
    u8 buf[64] = {};
    ASSERT_EQ(NAND_RESULT_OK, NANDOpenAsync("/f", &f, NAND_ACCESS_READ, onDone, &block));
    ASSERT_EQ(NAND_RESULT_OK, NANDReadAsync(&f, buf, sizeof buf, onDone, &block));
    EXPECT_EQ(64, g_done.result);
    EXPECT_EQ(pattern(64, 9), Bytes(buf, buf + 64));
    ASSERT_EQ(NAND_RESULT_OK, NANDCloseAsync(&f, onDone, &block));
    EXPECT_EQ(NAND_RESULT_OK, g_done.result);
    EXPECT_EQ(3, g_done.calls);
    EXPECT_EQ(NAND_RESULT_INVALID, NANDCloseAsync(&f, onDone, nullptr)) << "no command block: not started";
    EXPECT_EQ(3, g_done.calls);
}

TEST_F(NandTest, SafeFilesReplaceTheFileWholeOnCloseAndNotAtAllOnCancel) {
    Bytes before = pattern(3000, 1), after = pattern(20000, 2);
    makeFile("/save.dat", before);
    NANDFileInfo f;
    ASSERT_EQ(NAND_RESULT_OK, NANDSimpleSafeOpen("/save.dat", &f, NAND_ACCESS_RW, work, 512));
    u8 head[16];
    EXPECT_EQ(16, NANDRead(&f, head, 16)) << "the copy holds the file";
    EXPECT_EQ(Bytes(before.begin(), before.begin() + 16), Bytes(head, head + 16));
    EXPECT_EQ(NAND_RESULT_INVALID, NANDClose(&f)) << "a safe file ends by the safe calls only";
    ASSERT_EQ((s32)after.size(), NANDWrite(&f, after.data(), (u32)after.size()));
    EXPECT_EQ(before, TempNand::read(nand.host("/save.dat"))) << "untouched until the close";
    ASSERT_EQ(NAND_RESULT_OK, NANDSimpleSafeClose(&f));
    Bytes expected = after;  // written from offset 16
    expected.insert(expected.begin(), before.begin(), before.begin() + 16);
    EXPECT_EQ(expected, TempNand::read(nand.host("/save.dat")));
    EXPECT_EQ(NAND_RESULT_INVALID, NANDSimpleSafeClose(&f));

    ASSERT_EQ(NAND_RESULT_OK, NANDSimpleSafeOpen("/save.dat", &f, NAND_ACCESS_WRITE, work, sizeof work));
    ASSERT_EQ(4, NANDWrite(&f, "junk", 4));
    ASSERT_EQ(NAND_RESULT_OK, NANDSimpleSafeCancel(&f));
    EXPECT_EQ(expected, TempNand::read(nand.host("/save.dat")));

    // Nothing is left in the work folder; a safe open needs a file and a work buffer.
    EXPECT_EQ(0, entries(nand.host("/tmp")));
    EXPECT_EQ(NAND_RESULT_NOEXISTS, NANDSimpleSafeOpen("/none", &f, NAND_ACCESS_RW, work, sizeof work));
    EXPECT_EQ(NAND_RESULT_INVALID, NANDSimpleSafeOpen("/save.dat", &f, NAND_ACCESS_RW, nullptr, 0));
}

// A file made in the work folder is moved into another folder whole, in place of a file of its
// name there; the length of an open file is its own (a safe file's: its copy's).
TEST_F(NandTest, AMovedFileReplacesTheOneOfItsNameWhole) {
    Bytes old = pattern(5000, 4), made = pattern(300, 5);
    makeFile("/title/quorlin/data/save.dat", old);
    makeFile("/tmp/save.dat", made);
    NANDFileInfo f;
    u32 length = 0;
    ASSERT_EQ(NAND_RESULT_OK, NANDOpen("/tmp/save.dat", &f, NAND_ACCESS_READ));
    EXPECT_EQ(NAND_RESULT_OK, NANDGetLength(&f, &length));
    EXPECT_EQ(300u, length);
    EXPECT_EQ(NAND_RESULT_OPENFD, NANDMove("/tmp/save.dat", kHome)) << "an open file stays";
    ASSERT_EQ(NAND_RESULT_OK, NANDClose(&f));
    EXPECT_EQ(NAND_RESULT_INVALID, NANDGetLength(&f, &length)) << "a closed record";

    ASSERT_EQ(NAND_RESULT_OK, NANDMove("/tmp/save.dat", kHome));
    EXPECT_EQ(made, TempNand::read(nand.home("save.dat")));
    EXPECT_EQ(0, entries(nand.host("/tmp")));
    EXPECT_EQ(NAND_RESULT_NOEXISTS, NANDMove("/tmp/save.dat", kHome));
    EXPECT_EQ(NAND_RESULT_INVALID, NANDMove(kHome, "/tmp")) << "folders stay where they are";
    makeFile("/tmp/x", made);
    EXPECT_EQ(NAND_RESULT_NOEXISTS, NANDMove("/tmp/x", "/none"));
    EXPECT_EQ(NAND_RESULT_INVALID, NANDMove("/tmp/x", "/tmp/x")) << "into a file";

    ASSERT_EQ(NAND_RESULT_OK, NANDSimpleSafeOpen("/title/quorlin/data/save.dat", &f, NAND_ACCESS_RW, work, sizeof work));
    ASSERT_EQ(1000, NANDWrite(&f, pattern(1000, 6).data(), 1000));
    EXPECT_EQ(NAND_RESULT_OK, NANDGetLength(&f, &length));
    EXPECT_EQ(1000u, length);
    ASSERT_EQ(NAND_RESULT_OK, NANDSimpleSafeCancel(&f));

    // A move the error script fails leaves both folders as they were.
    ASSERT_TRUE(sdkhost::setNandErrors("move access\nlength corrupt"));
    EXPECT_EQ(NAND_RESULT_ACCESS, NANDMove("/tmp/x", kHome));
    EXPECT_TRUE(TempNand::exists(nand.host("/tmp/x")));
    EXPECT_EQ(made, TempNand::read(nand.home("save.dat")));
    ASSERT_EQ(NAND_RESULT_OK, NANDOpen("/tmp/x", &f, NAND_ACCESS_READ));
    EXPECT_EQ(NAND_RESULT_CORRUPT, NANDGetLength(&f, &length));
    EXPECT_EQ(NAND_RESULT_OK, NANDClose(&f));
}

TEST_F(NandTest, TheCheckAndEveryWriteKeepWithinTheQuota) {
    u32 answer = 99;
    ASSERT_EQ(NAND_RESULT_OK, NANDCheck(5, 2, &answer));
    EXPECT_EQ(0u, answer) << "the host disk has room";

    // The folders (title, quorlin, data, tmp) take 4 inodes and no blocks. The log quorlin
    // keeps beside the storage is none of the console's: it takes neither.
    sdkhost::setNandQuota(3, 6);
    FILE* log = fopen(nand.host(std::string("/") + sdkhost::kNandLogName).c_str(), "w");
    ASSERT_NE(nullptr, log);
    const Bytes lines = pattern(10 * NAND_BLOCK_SIZE, 3);
    fwrite(lines.data(), 1, lines.size(), log);
    fclose(log);
    struct Case {
        u32 blocks, inodes, answer;
    } cases[] = {{3, 2, 0}, {4, 2, NAND_CHECK_SYS_NOSPACE}, {1, 3, NAND_CHECK_SYS_NOINODE},
                 {9, 9, NAND_CHECK_SYS_NOSPACE | NAND_CHECK_SYS_NOINODE}};
    for (const Case& c : cases) {
        ASSERT_EQ(NAND_RESULT_OK, NANDCheck(c.blocks, c.inodes, &answer));
        EXPECT_EQ(c.answer, answer) << c.blocks << " blocks, " << c.inodes << " inodes";
    }

    ASSERT_EQ(NAND_RESULT_OK, NANDCreate("/a", 0x30, 0));
    NANDFileInfo f;
    ASSERT_EQ(NAND_RESULT_OK, NANDOpen("/a", &f, NAND_ACCESS_WRITE));
    Bytes big = pattern(3 * NAND_BLOCK_SIZE + 1, 5);
    EXPECT_EQ(NAND_RESULT_MAXBLOCKS, NANDWrite(&f, big.data(), (u32)big.size()));
    EXPECT_EQ(0u, TempNand::read(nand.host("/a")).size()) << "nothing of a refused write";
    EXPECT_EQ(2 * NAND_BLOCK_SIZE, NANDWrite(&f, big.data(), 2 * NAND_BLOCK_SIZE));
    ASSERT_EQ(NAND_RESULT_OK, NANDClose(&f));
    ASSERT_EQ(NAND_RESULT_OK, NANDCheck(2, 1, &answer));
    EXPECT_EQ((u32)NAND_CHECK_SYS_NOSPACE, answer);

    ASSERT_EQ(NAND_RESULT_OK, NANDCreate("/b", 0x30, 0));
    EXPECT_EQ(NAND_RESULT_MAXFILES, NANDCreate("/c", 0x30, 0));
    // A safe copy of /a needs 2 more blocks and an inode.
    EXPECT_EQ(NAND_RESULT_MAXBLOCKS, NANDSimpleSafeOpen("/a", &f, NAND_ACCESS_RW, work, sizeof work));
    sdkhost::setNandQuota(4, 7);
    EXPECT_EQ(NAND_RESULT_OK, NANDSimpleSafeOpen("/a", &f, NAND_ACCESS_RW, work, sizeof work));
    EXPECT_EQ(NAND_RESULT_OK, NANDSimpleSafeCancel(&f));
}

TEST_F(NandTest, TheErrorScriptInjectsResultsCallByCall) {
    Bytes data = pattern(64, 4);
    makeFile("/f", data);
    ASSERT_TRUE(sdkhost::setNandErrors("# steps of one operation are taken in order\n"
                                       "check 4\n"
                                       "open ok 2\n"
                                       "open corrupt\n"
                                       "read 10\n"
                                       "write -9   # a number\n"
                                       "close not-started\n"
                                       "safe-close fatal\n"
                                       "\n"
                                       "create max-files\n"));
    u32 answer = 0;
    EXPECT_EQ(NAND_RESULT_OK, NANDCheck(1, 1, &answer));
    EXPECT_EQ(4u, answer);
    EXPECT_EQ(NAND_RESULT_OK, NANDCheck(1, 1, &answer));
    EXPECT_EQ(0u, answer) << "a step lasts one call";

    NANDFileInfo a, b, c;
    EXPECT_EQ(NAND_RESULT_OK, NANDOpen("/f", &a, NAND_ACCESS_READ));
    EXPECT_EQ(NAND_RESULT_OK, NANDOpen("/f", &b, NAND_ACCESS_READ));
    EXPECT_EQ(NAND_RESULT_CORRUPT, NANDOpen("/f", &c, NAND_ACCESS_READ));
    u8 buf[64];
    EXPECT_EQ(10, NANDRead(&a, buf, 64));
    EXPECT_EQ(54, NANDRead(&a, buf + 10, 64));
    EXPECT_EQ(data, Bytes(buf, buf + 64));
    EXPECT_EQ(NAND_RESULT_MAXBLOCKS, NANDWrite(&b, buf, 1));
    EXPECT_EQ(NAND_RESULT_ACCESS, NANDWrite(&b, buf, 1));

    NANDCommandBlock block;
    EXPECT_EQ(NAND_RESULT_BUSY, NANDCloseAsync(&a, onDone, &block));
    EXPECT_EQ(0, g_done.calls) << "a call that did not start does not complete";
    EXPECT_EQ(NAND_RESULT_OK, NANDClose(&a));
    EXPECT_EQ(NAND_RESULT_OK, NANDClose(&b));

    // A failed safe close releases the file and leaves it as it was.
    ASSERT_EQ(NAND_RESULT_OK, NANDSimpleSafeOpen("/f", &a, NAND_ACCESS_WRITE, work, sizeof work));
    ASSERT_EQ(3, NANDWrite(&a, "new", 3));
    EXPECT_EQ(NAND_RESULT_FATAL_ERROR, NANDSimpleSafeClose(&a));
    EXPECT_EQ(NAND_RESULT_INVALID, NANDSimpleSafeCancel(&a));
    EXPECT_EQ(data, TempNand::read(nand.host("/f")));
    EXPECT_EQ(0, entries(nand.host("/tmp")));

    EXPECT_EQ(NAND_RESULT_MAXFILES, NANDCreate("/g", 0x30, 0));
    EXPECT_FALSE(TempNand::exists(nand.host("/g")));
    EXPECT_EQ(NAND_RESULT_OK, NANDCreate("/g", 0x30, 0));
}

TEST_F(NandTest, AScriptThatCannotBeReadIsRefusedWithItsLine) {
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"check\n", 1},
        {"# fine\nopen 5\n", 2},  // a count is for read, write and check
        {"frobnicate ok\n", 1},
        {"read ok 0\n", 1},
        {"open ok 1 2\n", 1},
        {"write sometimes\n", 1},
        {"\n\nquota 1\n", 3},
        {"quota -1 4\n", 1},
    };
    for (const Case& c : cases) {
        ReportCapture report;
        EXPECT_FALSE(sdkhost::setNandErrors(c.text)) << c.text;
        EXPECT_NE(std::string::npos, report.text().find("line " + std::to_string(c.line) + ":")) << report.text();
        u32 answer = 1;
        EXPECT_EQ(NAND_RESULT_OK, NANDCheck(1, 1, &answer));
        EXPECT_EQ(0u, answer) << "nothing of a refused script stays";
    }
}

TEST_F(NandTest, TheScriptFileAndItsQuotaComeFromTheConfiguration) {
    std::string script = nand.root() + "/errors.txt";
    ASSERT_TRUE(TempNand::write(script, Bytes{'q', 'u', 'o', 't', 'a', ' ', '0', ' ', '9', '9', '\n', 'd', 'e', 'l',
                                              'e', 't', 'e', ' ', 'b', 'u', 's', 'y', '\n'}));
    snprintf(sdkhost::config().nandErrorScript, sizeof sdkhost::config().nandErrorScript, "%s", script.c_str());
    u32 answer = 0;
    EXPECT_EQ(NAND_RESULT_OK, NANDCheck(1, 1, &answer));
    EXPECT_EQ((u32)NAND_CHECK_SYS_NOSPACE, answer);
    EXPECT_EQ(NAND_RESULT_BUSY, NANDDelete("/nothing"));
    sdkhost::config().nandErrorScript[0] = '\0';
    EXPECT_EQ(NAND_RESULT_OK, NANDCheck(1, 1, &answer));
    EXPECT_EQ(0u, answer);
    EXPECT_EQ(NAND_RESULT_NOEXISTS, NANDDelete("/nothing"));
}

TEST(NandBanner, TheRecordIsBigEndianWithItsTitleAndASpaceForSubtitle) {
    static NANDBanner banner;
    memset(&banner, 0xAB, sizeof banner);
    const u16 title[] = {'A', 0xD3, 0x4E2D, 0};
    NANDInitBanner(&banner, 0x01020304, title, nullptr);
    const u8* b = (const u8*)&banner;
    EXPECT_EQ(Bytes({'W', 'I', 'B', 'N', 1, 2, 3, 4, 0, 0}), Bytes(b, b + 10));
    EXPECT_EQ(Bytes({0, 'A', 0, 0xD3, 0x4E, 0x2D, 0, 0}), Bytes(b + 32, b + 40));
    EXPECT_EQ(Bytes({0, ' ', 0, 0}), Bytes(b + 96, b + 100));
    size_t nonZero = 0;
    for (size_t i = 0; i < sizeof banner; ++i) nonZero += b[i] != 0;
    EXPECT_EQ(4u + 4u + 4u + 1u, nonZero) << "everything else is zero";

    // Texts are cut at 32 code units; a subtitle of its own is kept.
    u16 longTitle[40];
    for (int i = 0; i < 39; ++i) longTitle[i] = (u16)('a' + i % 26);
    longTitle[39] = 0;
    const u16 sub[] = {'s', 0};
    NANDInitBanner(&banner, 0, longTitle, sub);
    EXPECT_EQ('f', b[32 + 63]) << "the 32nd unit";
    EXPECT_EQ(Bytes({0, 's', 0, 0}), Bytes(b + 96, b + 100));

    NANDSetIconSpeed(&banner, 0, NAND_BANNER_ICON_SPEED_NORMAL);
    NANDSetIconSpeed(&banner, 7, NAND_BANNER_ICON_SPEED_SLOW);
    NANDSetIconSpeed(&banner, 3, NAND_BANNER_ICON_SPEED_FAST);
    NANDSetIconSpeed(&banner, 3, NAND_BANNER_ICON_SPEED_NORMAL);
    NANDSetIconSpeed(&banner, 8, NAND_BANNER_ICON_SPEED_SLOW);  // no icon 8
    EXPECT_EQ(0xC0, b[8]);
    EXPECT_EQ(0x82, b[9]);
}

} // namespace
