// Disc: the game disc is a folder on the host (sdkhost::config().discDir).
//
// Paths are relative to the disc's root ("wii/title.lsb"; a leading '/' is allowed) and resolve
// component by component without regard to case: an exact name is taken first, otherwise the
// first entry of the folder whose name matches ignoring case. "." is skipped; ".." is refused.
//
// An open file keeps its host descriptor until DVDClose, so a file that opened stays readable
// even when it is removed. Reads past the end of a file are zero-filled and count as
// transferred. A read the host's file system fails (an I/O error) still completes, short: its
// count is the bytes read before the failure, and the rest is zero-filled. The host never
// reports the fatal state (DVD_STATE_FATAL_ERROR) except from a fault script.
//
// Asynchronous reads never complete inside the call that starts them. A pending read completes
// at the next poll: DVDGetCommandBlockStatus of its command block, or DVDGetDriveStatus (which
// completes every pending read). Completion callbacks run in the poll, on the caller's thread.
//
// Fault injection (tests). A fault script is a list of steps consumed in order by the polls
// above, one poll per unit of a step's count, while any step is left:
//     # comment                     blank lines and '#' comments are ignored
//     <state> [count]               count: polls the step lasts (default 1)
// state is one of
//     ready        the drive works normally (a pending read completes; answers 0)
//     busy         1    waiting      2    no-disc      4    cover-open   5
//     wrong-disc   6    retry        11   fatal        -1
// or a status number (any 32-bit number, "ready" being 0). A script holds at most 256 steps,
// a line at most 255 characters, and a count is 1 to 1000000; a script beyond these limits, or
// with a line that cannot be read, is refused whole with the line named. During a step other
// than ready, pending reads stay pending: a poll of a command block answers the step's state,
// DVDGetDriveStatus answers it too. When no step is left the drive is ready for good. Example: "ready 3\nno-disc 2\nbusy\n" lets three polls
// through, then reports no disc twice and busy once.
// The script comes from the file sdkhost::config().discFaultScript, read at DVDInit or at the
// first poll; sdkhost::setDiscFaults replaces it directly.
#pragma once
#include "sdk/types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Command-block and drive states.
#define DVD_STATE_FATAL_ERROR -1
#define DVD_STATE_END 0
#define DVD_STATE_BUSY 1
#define DVD_STATE_WAITING 2
#define DVD_STATE_NO_DISK 4
#define DVD_STATE_COVER_OPEN 5
#define DVD_STATE_WRONG_DISK 6
#define DVD_STATE_CANCELED 10
#define DVD_STATE_RETRY 11

// Results handed to completion callbacks (otherwise the byte count transferred).
#define DVD_RESULT_FATAL_ERROR -1
#define DVD_RESULT_CANCELED -3

typedef struct DVDCommandBlock DVDCommandBlock;
typedef struct DVDFileInfo DVDFileInfo;

typedef void (*DVDCallback)(s32 result, DVDFileInfo* fileInfo);
typedef void (*DVDCBCallback)(s32 result, DVDCommandBlock* block);

struct DVDCommandBlock {
    DVDCommandBlock* next;   // host: link in the list of pending reads
    volatile s32 state;      // DVD_STATE_*
    u32 offset;              // request: file offset
    u32 length;              // request: bytes
    void* addr;              // request: destination
    u32 transferredSize;     // bytes transferred by the last completed read
    s32 priority;
    DVDCBCallback callback;  // internal completion hook
};

// The record of an open file. Callers may copy it before a read is started on it; a copy is
// its own file (close exactly one of the copies).
struct DVDFileInfo {
    DVDCommandBlock cb;      // must stay first
    u32 startAddr;           // host: the entry number
    u32 length;              // the file's length in bytes
    DVDCallback callback;    // completion callback of the pending read
    s32 hostFd;              // host: descriptor + 1 (0: not open)
};

void DVDInit(void);

// The entry number of a path on the disc, or -1 when nothing there has that name.
s32 DVDConvertPathToEntrynum(const char* path);
// Opens a regular file by entry number. FALSE, at once, for an unknown number, a folder or
// anything else that is not a regular file (a pipe, a device), or a file that cannot be opened.
BOOL DVDFastOpen(s32 entrynum, DVDFileInfo* fileInfo);
BOOL DVDOpen(const char* path, DVDFileInfo* fileInfo);
// Closes the file; a read still pending on it is dropped without its callback.
BOOL DVDClose(DVDFileInfo* fileInfo);

// Starts reading length bytes from offset into addr. Completes later (see above); callback,
// when not null, gets the byte count. FALSE for a file that is not open, a null destination or
// a negative length or offset, or a command block that already has a read pending.
BOOL DVDReadAsyncPrio(DVDFileInfo* fileInfo, void* addr, s32 length, s32 offset, DVDCallback callback, s32 prio);
// Reads at once, ignoring the fault script. Answers the byte count (short when the host's read
// fails), or -1 for a file that is not open or a bad argument.
s32 DVDReadPrio(DVDFileInfo* fileInfo, void* addr, s32 length, s32 offset, s32 prio);
// Drops a pending read (its state becomes DVD_STATE_CANCELED; no callback). Answers 0.
s32 DVDCancel(DVDCommandBlock* block);

// A poll (see above). Answers DVD_STATE_END when the block's read is done or it has none.
s32 DVDGetCommandBlockStatus(DVDCommandBlock* block);
// A poll (see above). Answers DVD_STATE_END when the drive is ready.
s32 DVDGetDriveStatus(void);

// Checks that the disc is in the drive. The callback runs inside the call with 1 when the
// disc folder exists and the drive is ready (this counts as one poll), else 0.
BOOL DVDCheckDiskAsync(DVDCommandBlock* block, DVDCBCallback callback);

#ifdef __cplusplus
}

namespace sdkhost {

// Replaces the fault script with the steps in text (same format as the file); null or "" clears
// it. Answers false, leaving no steps, when a line cannot be parsed (reported with OSReport).
bool setDiscFaults(const char* text);
// Polls still to be consumed by the fault script.
long discFaultPollsLeft();

// The host path of what lies at path on a disc whose root is the host folder root, found by the
// rule above (an exact name first, else one that differs only in case, component by component):
// what the disc's reader opens, and what a check of a disc folder must look for. False, with
// errno saying why, when nothing there has that name (ENOENT), a folder on the way cannot be
// read (EACCES), or the path is longer than size (ENAMETOOLONG).
bool discHostPath(const char* root, const char* path, char* out, size_t size);

// The list of a disc's files and their sizes, at its root: mkdisc writes it, and quorlin holds a
// disc folder to it before the game starts (see quorlin's disccheck.h for its lines).
constexpr const char* kDiscContentsFile = "contents.txt";
// The order of that list's lines: whether path a (aLength bytes) comes before path b, byte by
// byte, each byte taken unsigned, a path before the longer ones it begins. mkdisc writes the list
// in this order and quorlin refuses a list out of it, so both take it from here.
constexpr bool discContentsBefore(const char* a, size_t aLength, const char* b, size_t bLength) {
    for (size_t i = 0; i < aLength && i < bLength; ++i)
        if (a[i] != b[i]) return (unsigned char)a[i] < (unsigned char)b[i];
    return aLength < bLength;
}

} // namespace sdkhost
#endif
