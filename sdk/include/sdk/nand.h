// Internal storage (NAND): a tree of small files in which a title keeps its saves.
//
// On the host the storage is a folder: sdkhost::config().storageDir (`--nand DIR`,
// QUORLIN_NAND), by default $XDG_DATA_HOME/quorlin (or ~/.local/share/quorlin). It is made, with
// the home directory and the work folder "tmp", at the first call; working copies a stopped
// program left in "tmp" are removed then. One program uses a storage folder at a time.
//
// Paths. An absolute path starts with '/', any other is taken from the current directory ("/"
// at first, see NANDChangeDir). A path has at most NAND_MAX_PATH - 1 characters, each name at
// most NAND_MAX_NAME; "." and ".." are refused (NAND_RESULT_INVALID). The title's home
// directory is NAND_HOME_DIR, the folder <storage>/title/quorlin/data.
//
// Results. Every call answers NAND_RESULT_OK (or, for reads and writes, the byte count) or one
// of the negative NAND_RESULT_* codes. Host errors map to the nearest code: a full disk to
// NAND_RESULT_MAXBLOCKS, permissions to NAND_RESULT_ACCESS, and so on.
//
// Asynchronous calls do their work inside the call: when it answers NAND_RESULT_OK the callback
// has already run, once, with the result the synchronous call would have answered. A call that
// cannot start (a null command block, or "not-started" in the error script) answers a negative
// code and never runs its callback.
//
// Safe files. NANDSimpleSafeOpen copies the file into the work folder and the handle works on
// the copy; NANDSimpleSafeClose writes the copy to the disk (fsync) and puts it in the file's
// place with one rename, so a program stopped at any moment leaves either the old file or the
// new one, whole. NANDSimpleSafeCancel throws the copy away. A file opened safely is closed only
// by those two calls.
//
// Moving. NANDMove puts a file into another folder under its own name in one step, replacing a
// file of that name there; the file is written to the disk (fsync) first. A file made and
// written in "/tmp" and then moved so appears in its folder whole or not at all. "/tmp" is the
// work folder: what a stopped program left there is removed at the next first call.
//
// Space. The storage has NAND_BLOCK_SIZE blocks and one inode per file or folder. Without a
// quota its room is the host disk's; with one (sdkhost::setNandQuota, or a "quota" line of the
// error script) it holds at most that many blocks and inodes, working copies included: a write
// beyond it answers NAND_RESULT_MAXBLOCKS, a file or folder beyond it NAND_RESULT_MAXFILES. The
// host has no separate limit for the title, so NANDCheck only sets the NAND_CHECK_SYS_* bits.
//
// Error script (tests). Lines, consumed in order per operation:
//     # comment                        blank lines and '#' comments are ignored
//     <operation> <outcome> [count]    count: the calls the step lasts (default 1, at least 1)
//     quota <blocks> <inodes>          the storage's capacity (as sdkhost::setNandQuota)
// operation: open, read, write, close, create, delete, check, safe-open, safe-close,
// safe-cancel, home-dir, change-dir, move, length (a synchronous call and its asynchronous form
// share one).
// Each call of an operation takes the first step of that operation with calls left; with none
// left it works normally. outcome:
//     ok                the call works normally
//     not-started       an asynchronous call refuses to start (answers NAND_RESULT_BUSY, no
//                       callback); a synchronous call answers NAND_RESULT_BUSY
//     <name>            the call does nothing and answers that result: access, alloc-failed,
//                       busy, corrupt, ecc-crit, exists, invalid, max-blocks, max-fd, max-files,
//                       no-exists, not-empty, open-fd, authentication, unknown, fatal
//     <negative number> the same, with that result
//     <number n >= 0>   read and write: transfer at most n bytes (and answer the count);
//                       check: answer NAND_RESULT_OK with n as the answer bits
// A close, safe close or safe cancel made to fail with a result still releases the handle (one
// that is not started does not); a failed safe close leaves the file as it was before the safe
// open. Example:
//     safe-open ok
//     write 100        # the first save writes 100 bytes only
//     check 4          # the first space check finds the system memory full
// The script comes from the file sdkhost::config().nandErrorScript (QUORLIN_NAND_ERRORS), read
// at the first call; sdkhost::setNandErrors replaces it directly.
#pragma once
#include "sdk/types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define NAND_RESULT_OK 0
#define NAND_RESULT_ACCESS -1
#define NAND_RESULT_ALLOC_FAILED -2
#define NAND_RESULT_BUSY -3
#define NAND_RESULT_CORRUPT -4
#define NAND_RESULT_ECC_CRIT -5
#define NAND_RESULT_EXISTS -6
#define NAND_RESULT_INVALID -8
#define NAND_RESULT_MAXBLOCKS -9
#define NAND_RESULT_MAXFD -10
#define NAND_RESULT_MAXFILES -11
#define NAND_RESULT_NOEXISTS -12
#define NAND_RESULT_NOTEMPTY -13
#define NAND_RESULT_OPENFD -14
#define NAND_RESULT_AUTHENTICATION -15
#define NAND_RESULT_UNKNOWN -64
#define NAND_RESULT_FATAL_ERROR -128

#define NAND_ACCESS_READ 1
#define NAND_ACCESS_WRITE 2
#define NAND_ACCESS_RW 3

// Permission bits of NANDCreate.
#define NAND_PERM_OTHER_READ 0x01
#define NAND_PERM_OTHER_WRITE 0x02
#define NAND_PERM_GROUP_READ 0x04
#define NAND_PERM_GROUP_WRITE 0x08
#define NAND_PERM_OWNER_READ 0x10
#define NAND_PERM_OWNER_WRITE 0x20

// Answer bits of NANDCheck.
#define NAND_CHECK_HOME_NOSPACE 0x01
#define NAND_CHECK_HOME_NOINODE 0x02
#define NAND_CHECK_SYS_NOSPACE 0x04
#define NAND_CHECK_SYS_NOINODE 0x08

#define NAND_BLOCK_SIZE 16384
#define NAND_MAX_PATH 64
#define NAND_MAX_NAME 12
#define NAND_MAX_FD 15
#define NAND_HOME_DIR "/title/quorlin/data"

typedef struct NANDCommandBlock NANDCommandBlock;
typedef void (*NANDCallback)(s32 result, NANDCommandBlock* block);

// The record of an open file; filled by the opening call, meaningless after the closing one.
typedef struct NANDFileInfo {
    s32 hostSlot;    // host: descriptor table index + 1 (0: not open)
    u32 hostSerial;  // host: tells a stale record from the slot's current file
} NANDFileInfo;

struct NANDCommandBlock {
    void* userData;     // the caller's
    NANDCallback callback;
    s32 result;         // the result handed to the callback
};

// Directories.
s32 NANDGetHomeDir(char path[NAND_MAX_PATH]);
s32 NANDChangeDir(const char* path);

// Files. NANDOpen opens an existing file; reads and writes move the file's position and answer
// the byte count.
s32 NANDCreate(const char* path, u8 perm, u8 attr);
s32 NANDDelete(const char* path);
s32 NANDOpen(const char* path, NANDFileInfo* info, u8 accType);
s32 NANDClose(NANDFileInfo* info);
s32 NANDRead(NANDFileInfo* info, void* buf, u32 length);
s32 NANDWrite(NANDFileInfo* info, const void* buf, u32 length);
s32 NANDOpenAsync(const char* path, NANDFileInfo* info, u8 accType, NANDCallback cb, NANDCommandBlock* block);
s32 NANDCloseAsync(NANDFileInfo* info, NANDCallback cb, NANDCommandBlock* block);
s32 NANDReadAsync(NANDFileInfo* info, void* buf, u32 length, NANDCallback cb, NANDCommandBlock* block);
s32 NANDWriteAsync(NANDFileInfo* info, const void* buf, u32 length, NANDCallback cb, NANDCommandBlock* block);
// The length in bytes of an open file (of the working copy, for a file opened safely).
s32 NANDGetLength(NANDFileInfo* info, u32* length);
// Moves the file path into the folder destDir (see Moving above).
s32 NANDMove(const char* path, const char* destDir);

// Safe files (see above). buf and length are the work buffer for the copy (not null, at least
// one byte).
s32 NANDSimpleSafeOpen(const char* path, NANDFileInfo* info, u8 accType, void* buf, u32 length);
s32 NANDSimpleSafeClose(NANDFileInfo* info);
s32 NANDSimpleSafeCancel(NANDFileInfo* info);
s32 NANDSimpleSafeOpenAsync(const char* path, NANDFileInfo* info, u8 accType, void* buf, u32 length, NANDCallback cb,
                            NANDCommandBlock* block);
s32 NANDSimpleSafeCloseAsync(NANDFileInfo* info, NANDCallback cb, NANDCommandBlock* block);
s32 NANDSimpleSafeCancelAsync(NANDFileInfo* info, NANDCallback cb, NANDCommandBlock* block);

// Whether fsBlock more blocks and inode more inodes fit; *answer gets the NAND_CHECK_* bits of
// what does not (0: everything fits).
s32 NANDCheck(u32 fsBlock, u32 inode, u32* answer);

// The banner file ("banner.bin" in the home directory) that the console's data management
// screen shows: every number and character big-endian, as it is stored.
#define NAND_BANNER_SIGNATURE 0x5749424Eu  // "WIBN"
#define NAND_BANNER_COMMENT_LENGTH 32      // UTF-16 code units per line
#define NAND_BANNER_TEXTURE_SIZE 24576     // 192 x 64 texels, RGB5A3
#define NAND_BANNER_ICON_SIZE 4608         // 48 x 48 texels, RGB5A3
#define NAND_BANNER_ICON_COUNT 8
#define NAND_BANNER_ICON_SPEED_SLOW 3
#define NAND_BANNER_ICON_SPEED_NORMAL 2
#define NAND_BANNER_ICON_SPEED_FAST 1
#define NAND_BANNER_ICON_SPEED_END 0

typedef struct NANDBanner {
    u8 signature[4];
    u8 flag[4];
    u8 iconSpeed[2];  // two bits per icon, icon n in bits 2n and 2n + 1
    u8 reserved[22];
    u8 comment[2][NAND_BANNER_COMMENT_LENGTH * 2];  // title, subtitle
    u8 bannerTexture[NAND_BANNER_TEXTURE_SIZE];
    u8 iconTexture[NAND_BANNER_ICON_COUNT][NAND_BANNER_ICON_SIZE];
} NANDBanner;

// Zeroes the banner and fills its signature, flag, title and subtitle. Each text (UTF-16 code
// units, ended by 0 or by the 32nd unit) is cut to NAND_BANNER_COMMENT_LENGTH units; an empty or
// null subtitle becomes " ".
void NANDInitBanner(NANDBanner* banner, u32 flag, const u16* title, const u16* subtitle);
// Sets the speed bits of icon n (0-7); speed is NAND_BANNER_ICON_SPEED_*.
void NANDSetIconSpeed(NANDBanner* banner, u32 n, u32 speed);

#ifdef __cplusplus
}
static_assert(sizeof(NANDBanner) == 61600, "the banner record is 61600 bytes");

namespace sdkhost {

// Replaces the error script with text (same format as the file); null or "" clears it and the
// quota it set. Answers false, leaving no steps, when a line cannot be read (reported with
// OSReport, the line named).
bool setNandErrors(const char* text);
// The storage's capacity in blocks and inodes; a negative value: the host disk's.
void setNandQuota(long blocks, long inodes);
// The host folder the storage lives in ("" when there is none: no $HOME and nothing configured).
const char* nandRoot();
// A file of the host's own at the top of that folder, beside the console's storage: quorlin
// writes its log there when it runs in a window. The storage's use (and so its quota) leaves
// it out.
constexpr const char* kNandLogName = "quorlin.log";
// Takes the storage folder for this program alone, as a program starts, so that two programs
// never write over each other's saves: each would write back its own old picture of them. The
// hold is a lock the system drops when the process ends, however it ends (a killed program
// leaves none behind), and a restart (OSRestart) keeps it through to the program it starts
// again, with no moment between in which another could take it. Makes nothing: a folder that does
// not exist yet is taken by checkNandRoot, once made. Answers false, with a message naming the
// folder and what is wrong in error, when another program holds it, or it cannot be taken
// (there is none, it is not a folder, it cannot be read or written). A folder on a file system
// that takes no lock is used unheld, as before, and the log says so.
bool claimNandRoot(char* error, size_t errorSize);
// Makes the storage folder ready for use now (the folder, the home directory and the work
// folder), taking it first as claimNandRoot does when that has not. Answers false, with a
// message naming the folder and what is wrong in error, when it cannot be used: there is none,
// another program holds it, it is not a folder, or it cannot be made or written.
bool checkNandRoot(char* error, size_t errorSize);

} // namespace sdkhost
#endif
