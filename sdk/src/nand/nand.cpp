// Internal storage over a host folder. See nand.h for the rules.
//
// Plain C-style code over POSIX with fixed tables: nothing here allocates. Main thread only.
#include "sdk/nand.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "nand_internal.h"
#include "sdk/os.h"

using namespace sdkhost::internal::nand;

namespace {

// One entry of the open-file table. freeSlot claims an entry and writes its index and serial into
// the caller's NANDFileInfo, slotOf turns that pair back into the entry, and releaseSlot gives it
// up. A plain open works on the file itself; a safe open works on a copy, so fd then refers to
// copyPath while hostPath names the file that a commit replaces.
struct Slot {
    bool used;
    bool safe;
    u8 access;
    int fd;
    // Goes up at each release, so a NANDFileInfo kept after its file was closed no longer matches,
    // even when the same entry serves another file by then.
    u32 serial;
    mode_t mode;                     // safe: the original file's permissions
    char hostPath[kHostPathMax];     // the file (safe: the original)
    char copyPath[kHostPathMax];     // safe: the working copy
};

Slot s_slots[NAND_MAX_FD];
// Only gives an entry its first serial; after that releaseSlot advances the entry's own number.
u32 s_nextSerial = 1;
u32 s_copyCounter = 0;

char s_root[kHostPathMax] = "";  // the folder prepared last ("" : none)
// False until prepareRoot has succeeded for s_root. After a failure it stays false, so the next
// call tries the folder again.
bool s_ready = false;
// A canonical storage path, not a host path: it starts with a slash and has no trailing one except
// for the root itself. resolve relies on the leading slash when it joins a relative path to it.
char s_cwd[NAND_MAX_PATH] = "/";
// A negative value means no limit; the two limits work independently of each other.
long s_quotaBlocks = -1, s_quotaInodes = -1;

// Frees everything an entry owns. A safe entry loses its working copy here, so a commit must clear
// safe first, and a caller that has already closed the descriptor must set fd to -1.
void releaseSlot(Slot& s) {
    if (s.fd >= 0) close(s.fd);
    if (s.safe) unlink(s.copyPath);
    s.used = false;
    s.safe = false;
    s.fd = -1;
    ++s.serial;
}

// Makes the configured folder ready, when it is not already. A change of folder closes every
// file of the previous one.
s32 ensureRoot() {
    // The wanted folder is worked out afresh on each call, which is how a change of configuration
    // is noticed between two operations.
    char wanted[kHostPathMax];
    if (!wantedRoot(wanted, sizeof wanted)) return NAND_RESULT_FATAL_ERROR;
    if (s_ready && strcmp(wanted, s_root) == 0) return NAND_RESULT_OK;
    // Handles into the old folder die here: their serials move on, so slotOf refuses them later,
    // and safe files that were not committed lose their copies.
    for (Slot& s : s_slots) {
        if (s.used) releaseSlot(s);
    }
    s_ready = false;
    snprintf(s_root, sizeof s_root, "%s", wanted);
    // The old directory may not exist in the new folder, so relative paths start from the root
    // again.
    strcpy(s_cwd, "/");
    s32 result = prepareRoot(s_root);
    s_ready = result == NAND_RESULT_OK;
    return result;
}

// The quota in force: the script's, else the one set directly; false when there is none.
bool quota(long* blocks, long* inodes) {
    // The script's quota replaces the direct one as a whole; the two are not combined.
    if (scriptQuota(blocks, inodes)) return true;
    *blocks = s_quotaBlocks;
    *inodes = s_quotaInodes;
    return s_quotaBlocks >= 0 || s_quotaInodes >= 0;
}

// Whether moreBlocks and moreInodes fit in the quota (always, without one). Answers
// NAND_RESULT_OK, NAND_RESULT_MAXBLOCKS or NAND_RESULT_MAXFILES.
s32 quotaRoom(long moreBlocks, long moreInodes) {
    long capBlocks, capInodes, usedBlocks, usedInodes;
    if (!quota(&capBlocks, &capInodes)) return NAND_RESULT_OK;
    // Usage is measured anew for each question, so no running count has to be kept in step with
    // writes and deletions. When it cannot be measured the answer is NAND_RESULT_UNKNOWN.
    if (!usage(s_root, &usedBlocks, &usedInodes)) return NAND_RESULT_UNKNOWN;
    // Only growth is refused: a request for 0 more blocks passes even when the folder is already
    // over its limit. With a limit of 100 and 98 in use, 2 more fit (100 is not above 100) and 3
    // do not.
    if (capBlocks >= 0 && moreBlocks > 0 && usedBlocks + moreBlocks > capBlocks) return NAND_RESULT_MAXBLOCKS;
    if (capInodes >= 0 && moreInodes > 0 && usedInodes + moreInodes > capInodes) return NAND_RESULT_MAXFILES;
    return NAND_RESULT_OK;
}

// A storage path made absolute and checked, then its host path.
s32 resolve(const char* path, char* nandOut, char* hostOut) {
    // nandOut may be null, otherwise it needs NAND_MAX_PATH bytes; hostOut needs kHostPathMax
    // bytes. The path is judged by its text alone, so whether anything exists there is for the
    // caller to find out.
    if (!path || !*path) return NAND_RESULT_INVALID;
    char joined[2 * NAND_MAX_PATH + 2];
    int n = path[0] == '/' ? snprintf(joined, sizeof joined, "%s", path)
                           : snprintf(joined, sizeof joined, "%s/%s", s_cwd, path);
    if (n < 0 || n >= (int)sizeof joined) return NAND_RESULT_INVALID;

    // As large as joined, which is enough: each name in joined has at least one slash before it,
    // and the loop writes exactly one, so the result cannot be longer than its source. With s_cwd
    // "/a", the path "b//c/" is joined as "/a/b//c/" and comes out as "/a/b/c".
    char canonical[sizeof joined] = "";
    size_t used = 0;
    for (const char* p = joined; *p;) {
        while (*p == '/') ++p;
        if (!*p) break;
        const char* end = strchr(p, '/');
        size_t len = end ? (size_t)(end - p) : strlen(p);
        if (len > NAND_MAX_NAME) return NAND_RESULT_INVALID;
        // Dot names are refused rather than worked out, so a path cannot climb above the root by
        // "..", and one place has one canonical spelling. doMove depends on that when it compares
        // paths as strings.
        if ((len == 1 && p[0] == '.') || (len == 2 && p[0] == '.' && p[1] == '.')) return NAND_RESULT_INVALID;
        for (size_t i = 0; i < len; ++i) {
            // The cast matters where char is signed: without it, bytes from 0x80 up would be
            // negative and refused as control characters.
            if ((unsigned char)p[i] < 0x20 || p[i] == 0x7F) return NAND_RESULT_INVALID;
        }
        canonical[used++] = '/';
        memcpy(canonical + used, p, len);
        used += len;
        canonical[used] = '\0';
        p += len;
    }
    if (used == 0) strcpy(canonical, "/");
    // This bound is what lets the strcpy below, and the one into s_cwd in doChangeDir, fit their
    // NAND_MAX_PATH buffers.
    if (strlen(canonical) >= NAND_MAX_PATH) return NAND_RESULT_INVALID;
    if (nandOut) strcpy(nandOut, canonical);
    // For the storage root nothing is appended, so the host path is s_root itself without a
    // trailing slash.
    if (snprintf(hostOut, kHostPathMax, "%s%s", s_root, used ? canonical : "") >= (int)kHostPathMax)
        return NAND_RESULT_INVALID;
    return NAND_RESULT_OK;
}

// Finds the open entry behind a handle, or null. hostSlot counts from 1, so 0 can mean "no file",
// which is what the closing calls and the failed opens store there.
Slot* slotOf(const NANDFileInfo* info) {
    if (!info || info->hostSlot < 1 || info->hostSlot > NAND_MAX_FD) return nullptr;
    Slot& s = s_slots[info->hostSlot - 1];
    return s.used && s.serial == info->hostSerial ? &s : nullptr;
}

// Claims the first unused entry and ties info to it. The entry counts as used from here on, so a
// caller that fails later must call releaseSlot and set hostSlot to 0.
Slot* freeSlot(NANDFileInfo* info) {
    for (int i = 0; i < NAND_MAX_FD; ++i) {
        Slot& s = s_slots[i];
        if (s.used) continue;
        // Serial 0 marks an entry that has not been given a number yet.
        if (s.serial == 0) s.serial = s_nextSerial++;
        s.used = true;
        s.safe = false;
        s.fd = -1;
        s.copyPath[0] = '\0';
        info->hostSlot = i + 1;
        info->hostSerial = s.serial;
        return &s;
    }
    return nullptr;
}

bool validAccess(u8 accType) { return accType >= NAND_ACCESS_READ && accType <= NAND_ACCESS_RW; }

// The permission an existing file gives the owner for accType; the host's own checks do not
// apply to a privileged user, the storage's do.
s32 permits(const struct stat& st, u8 accType) {
    if ((accType & NAND_ACCESS_READ) && !(st.st_mode & S_IRUSR)) return NAND_RESULT_ACCESS;
    if ((accType & NAND_ACCESS_WRITE) && !(st.st_mode & S_IWUSR)) return NAND_RESULT_ACCESS;
    return NAND_RESULT_OK;
}

// The start of every call: the step the error script has for it, and the folder. Answers true
// with *result set when the call is over before it began.
bool begin(Op op, Injection* in, s32* result) {
    *in = takeStep(op);
    // Kept apart from the other failures because runAsync answers it without a callback. It holds
    // for the closing calls too: their handle stays open and the close can be tried again.
    if (in->kind == Injection::NotStarted) {
        *result = NAND_RESULT_BUSY;
        return true;
    }
    // A close that is made to fail still releases its handle; the caller does that.
    bool closing = op == Op::Close || op == Op::SafeClose || op == Op::SafeCancel;
    // For a closing call a scripted result goes through to doClose or doSafeEnd, which release the
    // entry and only then answer with the scripted value. Ending the call here would leave the
    // entry and its descriptor taken.
    if (in->kind == Injection::Result && !closing) {
        *result = in->value;
        return true;
    }
    // This may close every open file when the folder has changed, so it has to come before the
    // operation looks up its handle.
    s32 root = ensureRoot();
    if (root != NAND_RESULT_OK) {
        *result = root;
        return true;
    }
    return false;
}

// ---- The operations, after begin ------------------------------------------------------------

// The host path and status of an existing file that may be opened for accType.
s32 openable(const char* path, u8 accType, char* host, struct stat* st) {
    s32 r = resolve(path, nullptr, host);
    if (r != NAND_RESULT_OK) return r;
    if (stat(host, st) != 0) return resultOf(errno);
    if (!S_ISREG(st->st_mode)) return NAND_RESULT_INVALID;
    return permits(*st, accType);
}

s32 doOpen(const char* path, NANDFileInfo* info, u8 accType) {
    if (!info || !validAccess(accType)) return NAND_RESULT_INVALID;
    char host[kHostPathMax];
    struct stat st;
    s32 r = openable(path, accType, host, &st);
    if (r != NAND_RESULT_OK) return r;
    // Claimed only once the path and its permissions have passed, so those failures need no
    // cleanup.
    Slot* s = freeSlot(info);
    if (!s) return NAND_RESULT_MAXFD;
    int flags = accType == NAND_ACCESS_RW ? O_RDWR : accType == NAND_ACCESS_WRITE ? O_WRONLY : O_RDONLY;
    s->fd = open(host, flags | O_CLOEXEC);
    if (s->fd < 0) {
        r = resultOf(errno);
        releaseSlot(*s);
        info->hostSlot = 0;
        return r;
    }
    s->access = accType;
    snprintf(s->hostPath, sizeof s->hostPath, "%s", host);
    return NAND_RESULT_OK;
}

s32 doRead(NANDFileInfo* info, void* buf, u32 length, const Injection& in) {
    Slot* s = slotOf(info);
    if (!s || (!buf && length)) return NAND_RESULT_INVALID;
    if (!(s->access & NAND_ACCESS_READ)) return NAND_RESULT_ACCESS;
    // The count comes back as an s32 whose negative values are errors, so a longer transfer could
    // not be reported.
    if (length > INT32_MAX) return NAND_RESULT_INVALID;
    // A scripted count shortens the request, so the caller sees an ordinary short read with real
    // data in it.
    if (in.kind == Injection::Count && (u32)in.value < length) length = (u32)in.value;
    u32 done = 0;
    // Short and interrupted reads are continued, so fewer bytes than asked for means the end of
    // the file: asking for 100 with 30 left gives 30. An error part way through gives the error
    // code and not the bytes read before it.
    while (done < length) {
        ssize_t n = read(s->fd, (u8*)buf + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return resultOf(errno);
        if (n == 0) break;
        done += (u32)n;
    }
    return (s32)done;
}

s32 doWrite(NANDFileInfo* info, const void* buf, u32 length, const Injection& in) {
    Slot* s = slotOf(info);
    if (!s || (!buf && length)) return NAND_RESULT_INVALID;
    if (!(s->access & NAND_ACCESS_WRITE)) return NAND_RESULT_ACCESS;
    if (length > INT32_MAX) return NAND_RESULT_INVALID;
    if (in.kind == Injection::Count && (u32)in.value < length) length = (u32)in.value;

    struct stat st;
    off_t at = lseek(s->fd, 0, SEEK_CUR);
    if (at < 0 || fstat(s->fd, &st) != 0) return resultOf(errno);
    // Only growth past the present end is charged to the quota. With 100 bytes in the file and the
    // position at 90, writing 20 reaches 110 and costs blocksOf(110) - blocksOf(100), which is 0
    // when both end in the same block. Overwriting existing bytes asks for nothing.
    long long grown = (long long)at + length;
    if (grown > st.st_size) {
        // Asked before the first byte is written, so a write over the quota is refused whole and
        // leaves the file alone.
        s32 room = quotaRoom(blocksOf(grown) - blocksOf(st.st_size), 0);
        if (room != NAND_RESULT_OK) return room;
    }
    u32 done = 0;
    while (done < length) {
        ssize_t n = write(s->fd, (const u8*)buf + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return resultOf(errno);
        done += (u32)n;
    }
    return (s32)done;
}

s32 doClose(NANDFileInfo* info, const Injection& in) {
    Slot* s = slotOf(info);
    if (!s) return NAND_RESULT_INVALID;
    if (s->safe) return NAND_RESULT_INVALID;  // only the safe calls end a safe file
    int fd = s->fd;
    // Cleared before close so that releaseSlot does not close the same number a second time; the
    // number is not ours any more, even when close reports an error.
    s->fd = -1;
    s32 r = close(fd) == 0 ? NAND_RESULT_OK : resultOf(errno);
    releaseSlot(*s);
    info->hostSlot = 0;
    // The real close has happened by now; a scripted result changes only what the caller is told.
    return in.kind == Injection::Result ? in.value : r;
}

// Opens a working copy of an existing file, so that reads and writes leave the file itself
// untouched until doSafeEnd commits. buf and length are handed to copyFile for the copying, which
// is why both must be given.
s32 doSafeOpen(const char* path, NANDFileInfo* info, u8 accType, void* buf, u32 length) {
    if (!info || !validAccess(accType) || !buf || length == 0) return NAND_RESULT_INVALID;
    char host[kHostPathMax];
    struct stat st;
    s32 r = openable(path, accType, host, &st);
    if (r != NAND_RESULT_OK) return r;
    // While it is open, a safe file needs room for a second full set of its blocks and for one
    // more inode.
    if ((r = quotaRoom(blocksOf(st.st_size), 1)) != NAND_RESULT_OK) return r;

    Slot* s = freeSlot(info);
    if (!s) return NAND_RESULT_MAXFD;
    char work[kHostPathMax];
    workFolder(s_root, work, sizeof work);
    // The process id and a counter that rises with each safe open keep names apart, both between
    // programs and within one: the second copy made by process 812 is "812-2".
    if (snprintf(s->copyPath, sizeof s->copyPath, "%s/%ld-%u", work, (long)getpid(), ++s_copyCounter) >=
        (int)sizeof s->copyPath) {
        // safe is still false here, so releasing the entry does not unlink a path that was cut
        // short.
        releaseSlot(*s);
        info->hostSlot = 0;
        return NAND_RESULT_INVALID;
    }
    r = copyFile(host, s->copyPath, buf, length);
    if (r == NAND_RESULT_OK) {
        // Opened for both directions whatever accType says; doRead and doWrite hold the caller to
        // s->access.
        s->fd = open(s->copyPath, O_RDWR | O_CLOEXEC);
        if (s->fd < 0) r = resultOf(errno);
    }
    s->safe = true;  // from here on releasing the slot removes the copy
    if (r != NAND_RESULT_OK) {
        releaseSlot(*s);
        info->hostSlot = 0;
        return r;
    }
    s->access = accType;
    // Kept for the commit, which gives the copy these permission bits before it takes the file's
    // place.
    s->mode = st.st_mode & 0777;
    snprintf(s->hostPath, sizeof s->hostPath, "%s", host);
    return NAND_RESULT_OK;
}

// Ends a safe file: with commit, the copy takes the file's place (when it could have been
// written to); otherwise, or on any failure, the copy goes and the file stays as it was.
s32 doSafeEnd(NANDFileInfo* info, bool commit, const Injection& in) {
    Slot* s = slotOf(info);
    if (!s || !s->safe) return NAND_RESULT_INVALID;
    s32 r = NAND_RESULT_OK;
    if (in.kind == Injection::Result) {
        // A scripted result skips the commit, whatever its value, so the release below discards
        // the copy.
        r = in.value;
    } else if (commit && (s->access & NAND_ACCESS_WRITE)) {
        // Whole on the disk before it is put in place; the rename is the one step that
        // changes what the file holds.
        if (fchmod(s->fd, s->mode) != 0) r = resultOf(errno);
        if (r == NAND_RESULT_OK) r = syncFile(s->fd);
        if (r == NAND_RESULT_OK && rename(s->copyPath, s->hostPath) != 0) r = resultOf(errno);
        if (r == NAND_RESULT_OK) {
            s->safe = false;  // the copy is the file now
            // The rename changes a folder entry, so the folder is synced as well to get the new
            // entry onto the disk.
            r = syncFolderOf(s->hostPath);
        }
    }
    releaseSlot(*s);
    info->hostSlot = 0;
    return r;
}

s32 doCreate(const char* path, u8 perm) {
    char host[kHostPathMax];
    s32 r = resolve(path, nullptr, host);
    if (r != NAND_RESULT_OK) return r;
    struct stat st;
    // lstat does not follow a symbolic link, so a link with a missing target also counts as
    // existing.
    if (lstat(host, &st) == 0) return NAND_RESULT_EXISTS;
    if ((r = quotaRoom(0, 1)) != NAND_RESULT_OK) return r;
    mode_t mode = ((perm & NAND_PERM_OWNER_READ) ? S_IRUSR : 0) | ((perm & NAND_PERM_OWNER_WRITE) ? S_IWUSR : 0) |
                  ((perm & NAND_PERM_GROUP_READ) ? S_IRGRP : 0) | ((perm & NAND_PERM_GROUP_WRITE) ? S_IWGRP : 0) |
                  ((perm & NAND_PERM_OTHER_READ) ? S_IROTH : 0) | ((perm & NAND_PERM_OTHER_WRITE) ? S_IWOTH : 0);
    // Created with plain owner access first, since the mode passed to open is cut by the process's
    // umask. The fchmod below sets the exact bits: owner read and write with group read gives
    // 0640.
    int fd = open(host, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return resultOf(errno);
    r = fchmod(fd, mode) == 0 ? NAND_RESULT_OK : resultOf(errno);
    close(fd);
    if (r == NAND_RESULT_OK) r = syncFolderOf(host);
    return r;
}

s32 doDelete(const char* path) {
    char host[kHostPathMax];
    char nandPath[NAND_MAX_PATH];
    s32 r = resolve(path, nandPath, host);
    if (r != NAND_RESULT_OK) return r;
    // The storage root itself is refused; resolve spells it "/" however many slashes were given.
    if (!strcmp(nandPath, "/")) return NAND_RESULT_ACCESS;
    struct stat st;
    if (lstat(host, &st) != 0) return resultOf(errno);
    // rmdir removes only an empty directory, so deleting one with contents gives an error and
    // takes nothing out of it.
    if ((S_ISDIR(st.st_mode) ? rmdir(host) : unlink(host)) != 0) return resultOf(errno);
    return syncFolderOf(host);
}

s32 doGetLength(NANDFileInfo* info, u32* length) {
    Slot* s = slotOf(info);
    if (!s || !length) return NAND_RESULT_INVALID;
    struct stat st;
    // Asked of the open descriptor, so a safe file reports the length of its working copy, with
    // the writes made so far.
    if (fstat(s->fd, &st) != 0) return resultOf(errno);
    if (st.st_size > (off_t)UINT32_MAX) return NAND_RESULT_INVALID;
    *length = (u32)st.st_size;
    return NAND_RESULT_OK;
}

// The file goes whole to the disk before the rename puts it in its new folder, and both folders
// are synced after, so that the move is the one step that changes what the new folder holds.
s32 doMove(const char* path, const char* destDir) {
    char from[kHostPathMax], fromNand[NAND_MAX_PATH], folder[kHostPathMax];
    s32 r = resolve(path, fromNand, from);
    if (r != NAND_RESULT_OK) return r;
    if ((r = resolve(destDir, nullptr, folder)) != NAND_RESULT_OK) return r;
    struct stat st;
    if (lstat(from, &st) != 0) return resultOf(errno);
    if (!S_ISREG(st.st_mode)) return NAND_RESULT_INVALID;
    if (stat(folder, &st) != 0) return resultOf(errno);
    if (!S_ISDIR(st.st_mode)) return NAND_RESULT_INVALID;
    char to[kHostPathMax];
    // A canonical path has a slash before its last name, so strrchr finds one: "/a/b.bin" gives
    // "b.bin".
    const char* name = strrchr(fromNand, '/') + 1;
    if (snprintf(to, sizeof to, "%s/%s", folder, name) >= (int)sizeof to) return NAND_RESULT_INVALID;
    for (Slot& s : s_slots) {
        // Both strings were built by resolve, so comparing text is enough. A safe entry keeps the
        // original's path in hostPath, so a file open through a copy cannot be moved either.
        if (s.used && !strcmp(s.hostPath, from)) return NAND_RESULT_OPENFD;
    }
    int fd = open(from, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return resultOf(errno);
    r = syncFile(fd);
    close(fd);
    if (r != NAND_RESULT_OK) return r;
    if (rename(from, to) != 0) return resultOf(errno);
    r = syncFolderOf(to);
    if (r == NAND_RESULT_OK) r = syncFolderOf(from);
    return r;
}

s32 doChangeDir(const char* path) {
    char host[kHostPathMax];
    char nandPath[NAND_MAX_PATH];
    s32 r = resolve(path, nandPath, host);
    if (r != NAND_RESULT_OK) return r;
    struct stat st;
    if (stat(host, &st) != 0) return resultOf(errno);
    if (!S_ISDIR(st.st_mode)) return NAND_RESULT_INVALID;
    // The storage path is kept rather than the host path, so resolve can join to it and check the
    // result again. The directory was checked just now; if it goes away later, calls with relative
    // paths fail then.
    strcpy(s_cwd, nandPath);
    return NAND_RESULT_OK;
}

// Reports whether fsBlock blocks and inode files would fit. A lack of room shows as bits in
// *answer while the call itself still returns NAND_RESULT_OK.
s32 doCheck(u32 fsBlock, u32 inode, u32* answer, const Injection& in) {
    if (!answer) return NAND_RESULT_INVALID;
    // Here a scripted count is the answer itself, handed over as the bits and without measuring
    // anything.
    if (in.kind == Injection::Count) {
        *answer = (u32)in.value;
        return NAND_RESULT_OK;
    }
    long freeBlocks, freeInodes;
    long capBlocks, capInodes;
    if (!hostFree(s_root, &freeBlocks, &freeInodes)) return resultOf(errno);
    if (quota(&capBlocks, &capInodes)) {
        long usedBlocks, usedInodes;
        if (!usage(s_root, &usedBlocks, &usedInodes)) return NAND_RESULT_UNKNOWN;
        // A limit that is set replaces the host's figure and stops at 0 when usage is already
        // above it. With a limit of 100 and 98 in use, 2 are free, so asking for 3 sets
        // NAND_CHECK_SYS_NOSPACE.
        if (capBlocks >= 0) freeBlocks = capBlocks > usedBlocks ? capBlocks - usedBlocks : 0;
        if (capInodes >= 0) freeInodes = capInodes > usedInodes ? capInodes - usedInodes : 0;
    }
    *answer = 0;
    if ((long long)fsBlock > freeBlocks) *answer |= NAND_CHECK_SYS_NOSPACE;
    if ((long long)inode > freeInodes) *answer |= NAND_CHECK_SYS_NOINODE;
    return NAND_RESULT_OK;
}

// Runs an asynchronous call: the work is done now and the callback told at once.
template <class Work>
s32 runAsync(Op op, NANDCallback cb, NANDCommandBlock* block, Work work) {
    // Refused before begin, so a call without a block takes no step from the script and prepares
    // no folder.
    if (!block) return NAND_RESULT_INVALID;
    Injection in;
    s32 result;
    if (begin(op, &in, &result)) {
        // The call counts as never started: the block is left as it was and no callback comes.
        // Other failures reach the caller through the block and the callback, while the return
        // value is NAND_RESULT_OK.
        if (in.kind == Injection::NotStarted) return NAND_RESULT_BUSY;
    } else {
        result = work(in);
    }
    block->callback = cb;
    block->result = result;
    // The callback runs before this function returns, so the caller must have its state ready
    // before it makes the call. The block is not touched afterwards, so the callback may use it
    // for another request.
    if (cb) cb(result, block);
    return NAND_RESULT_OK;
}

// Runs work only when begin lets the call go on, and returns either answer directly. The public
// calls are thin wrappers that pick the Op and hand the operation over as a lambda.
template <class Work>
s32 runSync(Op op, Work work) {
    Injection in;
    s32 result;
    return begin(op, &in, &result) ? result : work(in);
}

void putBE16(u8* p, u16 v) {
    p[0] = (u8)(v >> 8);
    p[1] = (u8)v;
}

// Copies a text of UTF-16 code units into a banner line, big-endian, cut to its length.
void putComment(u8* line, const u16* text) {
    // Writes no terminator: a shorter text ends in the zeros that NANDInitBanner put there, and
    // one of full length fills the line. A null text leaves the line as it is.
    for (int i = 0; text && i < NAND_BANNER_COMMENT_LENGTH && text[i]; ++i) putBE16(line + 2 * i, text[i]);
}

} // namespace

extern "C" {

s32 NANDGetHomeDir(char path[NAND_MAX_PATH]) {
    return runSync(Op::HomeDir, [&](const Injection&) {
        if (!path) return NAND_RESULT_INVALID;
        // The size is spelled out because an array parameter is really a pointer, and sizeof would
        // give the pointer's size.
        snprintf(path, NAND_MAX_PATH, "%s", NAND_HOME_DIR);
        return NAND_RESULT_OK;
    });
}

s32 NANDChangeDir(const char* path) {
    return runSync(Op::ChangeDir, [&](const Injection&) { return doChangeDir(path); });
}

s32 NANDCreate(const char* path, u8 perm, u8 attr) {
    (void)attr;
    return runSync(Op::Create, [&](const Injection&) { return doCreate(path, perm); });
}

s32 NANDDelete(const char* path) {
    return runSync(Op::Delete, [&](const Injection&) { return doDelete(path); });
}

s32 NANDOpen(const char* path, NANDFileInfo* info, u8 accType) {
    return runSync(Op::Open, [&](const Injection&) { return doOpen(path, info, accType); });
}

s32 NANDClose(NANDFileInfo* info) {
    return runSync(Op::Close, [&](const Injection& in) { return doClose(info, in); });
}

s32 NANDRead(NANDFileInfo* info, void* buf, u32 length) {
    return runSync(Op::Read, [&](const Injection& in) { return doRead(info, buf, length, in); });
}

s32 NANDWrite(NANDFileInfo* info, const void* buf, u32 length) {
    return runSync(Op::Write, [&](const Injection& in) { return doWrite(info, buf, length, in); });
}

s32 NANDOpenAsync(const char* path, NANDFileInfo* info, u8 accType, NANDCallback cb, NANDCommandBlock* block) {
    return runAsync(Op::Open, cb, block, [&](const Injection&) { return doOpen(path, info, accType); });
}

s32 NANDCloseAsync(NANDFileInfo* info, NANDCallback cb, NANDCommandBlock* block) {
    return runAsync(Op::Close, cb, block, [&](const Injection& in) { return doClose(info, in); });
}

s32 NANDReadAsync(NANDFileInfo* info, void* buf, u32 length, NANDCallback cb, NANDCommandBlock* block) {
    return runAsync(Op::Read, cb, block, [&](const Injection& in) { return doRead(info, buf, length, in); });
}

s32 NANDWriteAsync(NANDFileInfo* info, const void* buf, u32 length, NANDCallback cb, NANDCommandBlock* block) {
    return runAsync(Op::Write, cb, block, [&](const Injection& in) { return doWrite(info, buf, length, in); });
}

s32 NANDGetLength(NANDFileInfo* info, u32* length) {
    return runSync(Op::Length, [&](const Injection&) { return doGetLength(info, length); });
}

s32 NANDMove(const char* path, const char* destDir) {
    return runSync(Op::Move, [&](const Injection&) { return doMove(path, destDir); });
}

s32 NANDSimpleSafeOpen(const char* path, NANDFileInfo* info, u8 accType, void* buf, u32 length) {
    return runSync(Op::SafeOpen, [&](const Injection&) { return doSafeOpen(path, info, accType, buf, length); });
}

s32 NANDSimpleSafeClose(NANDFileInfo* info) {
    return runSync(Op::SafeClose, [&](const Injection& in) { return doSafeEnd(info, true, in); });
}

s32 NANDSimpleSafeCancel(NANDFileInfo* info) {
    return runSync(Op::SafeCancel, [&](const Injection& in) { return doSafeEnd(info, false, in); });
}

s32 NANDSimpleSafeOpenAsync(const char* path, NANDFileInfo* info, u8 accType, void* buf, u32 length, NANDCallback cb,
                            NANDCommandBlock* block) {
    return runAsync(Op::SafeOpen, cb, block,
                 [&](const Injection&) { return doSafeOpen(path, info, accType, buf, length); });
}

s32 NANDSimpleSafeCloseAsync(NANDFileInfo* info, NANDCallback cb, NANDCommandBlock* block) {
    return runAsync(Op::SafeClose, cb, block, [&](const Injection& in) { return doSafeEnd(info, true, in); });
}

s32 NANDSimpleSafeCancelAsync(NANDFileInfo* info, NANDCallback cb, NANDCommandBlock* block) {
    return runAsync(Op::SafeCancel, cb, block, [&](const Injection& in) { return doSafeEnd(info, false, in); });
}

s32 NANDCheck(u32 fsBlock, u32 inode, u32* answer) {
    return runSync(Op::Check, [&](const Injection& in) { return doCheck(fsBlock, inode, answer, in); });
}

void NANDInitBanner(NANDBanner* banner, u32 flag, const u16* title, const u16* subtitle) {
    if (!banner) return;
    // Clears the whole banner, icon speeds included, so NANDSetIconSpeed has to come after this
    // call.
    memset(banner, 0, sizeof *banner);
    const u32 signature = NAND_BANNER_SIGNATURE;
    for (int i = 0; i < 4; ++i) {
        // Highest byte first, whatever the host's byte order: a flag of 0x00000010 is stored as 00
        // 00 00 10.
        banner->signature[i] = (u8)(signature >> (24 - 8 * i));
        banner->flag[i] = (u8)(flag >> (24 - 8 * i));
    }
    static const u16 kSpace[] = {' ', 0};
    putComment(banner->comment[0], title);
    // A missing or empty subtitle becomes a single space, so the second line is not left empty.
    putComment(banner->comment[1], subtitle && subtitle[0] ? subtitle : kSpace);
}

void NANDSetIconSpeed(NANDBanner* banner, u32 n, u32 speed) {
    if (!banner || n >= NAND_BANNER_ICON_COUNT) return;
    u16 bits = (u16)((banner->iconSpeed[0] << 8) | banner->iconSpeed[1]);
    // Each icon has two bits, icon n at bit 2n, and the others keep theirs. Setting icon 2 to
    // speed 3 in 0x0005 clears and fills 0x0030, giving 0x0035. Only the low two bits of speed
    // count, so 5 acts as 1.
    bits = (u16)((bits & ~(3u << (2 * n))) | ((speed & 3u) << (2 * n)));
    putBE16(banner->iconSpeed, bits);
}

} // extern "C"

namespace sdkhost {

// Used only while the script gives no quota of its own. The new limits are looked at by the next
// operation that needs room; files already stored stay.
void setNandQuota(long blocks, long inodes) {
    s_quotaBlocks = blocks;
    s_quotaInodes = inodes;
}

const char* nandRoot() {
    // One shared buffer that the next call overwrites, so a caller that needs the path for longer
    // must copy it. It holds the folder wanted now, or an empty string when there is none, and
    // nothing is prepared here.
    static char root[kHostPathMax];
    if (!wantedRoot(root, sizeof root)) root[0] = '\0';
    return root;
}

namespace {

// The folder as messages name it: its real path where it has one, wherever the program started.
const char* shownRoot(const char* root, char* real) { return realpath(root, real) ? real : root; }

// Takes the storage folder (see holdRoot), named in root (kHostPathMax bytes); false with the
// message in error when it cannot.
bool takeRoot(bool make, char* root, char* error, size_t errorSize) {
    char real[PATH_MAX];
    if (!wantedRoot(root, kHostPathMax)) {
        snprintf(error, errorSize, "no storage folder: give one with --nand (neither XDG_DATA_HOME nor HOME is set)");
        return false;
    }
    int err = holdRoot(root, make);
    // Without make, a folder that does not exist yet is no error: there is nothing to hold, and
    // checkNandRoot can make it later.
    if (err == ENOENT && !make) return true;
    if (err == ENOLCK) {
        // Refusing the folder would leave the game unplayable there: it is used as before.
        OSReport("NAND: %s cannot be held for this program alone (%s): a second program started on it "
                 "will not be stopped\n",
                 root, strerror(err));
        err = 0;
    }
    // A folder the program cannot write would fail every save: refused before anything is made.
    if (err == 0 && access(root, W_OK | X_OK) != 0) err = errno;
    if (err == 0) return true;
    if (err == EBUSY) {
        snprintf(error, errorSize,
                 "cannot use %s as the storage folder: another program uses it (one program uses a storage folder at a "
                 "time: end the other, or give this one its own with --nand DIR)",
                 shownRoot(root, real));
    } else {
        snprintf(error, errorSize, "cannot use %s as the storage folder: %s", shownRoot(root, real), strerror(err));
    }
    return false;
}

} // namespace

// The early step: takes the folder if it is already there and does not ask for it to be made. A
// true answer therefore does not mean that the folder exists.
bool claimNandRoot(char* error, size_t errorSize) {
    char root[kHostPathMax];
    return takeRoot(false, root, error, errorSize);
}

// The full check: the folder is made if needed, held and prepared, and its work folder must be
// writable too, because each safe open puts its copy there.
bool checkNandRoot(char* error, size_t errorSize) {
    char root[kHostPathMax], real[PATH_MAX];
    if (!takeRoot(true, root, error, errorSize)) return false;
    // Cleared so that a value left by some earlier call is not reported as the reason; when it is
    // still 0 after a failure, the general wording is used.
    errno = 0;
    if (ensureRoot() != NAND_RESULT_OK) {
        // Saved first, since shownRoot calls realpath, which can change errno.
        const int err = errno;
        snprintf(error, errorSize, "cannot use %s as the storage folder: %s", shownRoot(root, real),
                 err ? strerror(err) : "its folders cannot be made");
        return false;
    }
    char work[kHostPathMax];
    if (!workFolder(root, work, sizeof work) || access(work, W_OK | X_OK) != 0) {
        // workFolder may fail without setting errno, and the message would then name no error at
        // all; EACCES stands in.
        const int err = errno ? errno : EACCES;
        snprintf(error, errorSize, "cannot use %s as the storage folder: %s", shownRoot(root, real), strerror(err));
        return false;
    }
    return true;
}

} // namespace sdkhost
