// The disc is a folder on the host, named by the configuration. See dvd.h for the rules.
//
// Plain C-style code over malloc and POSIX: the disc can be used before main.
#include "sdk/dvd.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sdk/host.h"
#include "sdk/os.h"
#include "script_text.h"

namespace {

constexpr size_t kPathMax = 4096;

// Every name handed out by DVDConvertPathToEntrynum: the entry number is the index. The same
// host file always gets the same number.
char** s_entries = nullptr;
s32 s_entryCount = 0;
s32 s_entryCapacity = 0;

// Reads started and not yet completed, oldest first.
DVDCommandBlock* s_pendingHead = nullptr;

struct FaultStep {
    s32 state;
    long count;
};
// The script's limits (see dvd.h): the polls of every step together always fit in a long.
constexpr int kMaxFaultSteps = 256;
constexpr long kMaxFaultCount = 1000000;
FaultStep s_faults[kMaxFaultSteps];
int s_faultCount = 0;
int s_faultIndex = 0;
sdkhost::internal::ScriptSource s_faultSource;  // the script file the steps came from

// The movie reader reads from its own thread; everything above is under this lock.
pthread_mutex_t s_lock = PTHREAD_MUTEX_INITIALIZER;

struct Lock {
    Lock() { pthread_mutex_lock(&s_lock); }
    ~Lock() { pthread_mutex_unlock(&s_lock); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

// ---- Names ------------------------------------------------------------------------------------

bool appendComponent(char* out, size_t size, const char* name, size_t nameLen) {
    size_t used = strlen(out);
    if (used + 1 + nameLen + 1 > size) return false;
    out[used] = '/';
    memcpy(out + used + 1, name, nameLen);
    out[used + 1 + nameLen] = '\0';
    return true;
}

} // namespace

namespace sdkhost {

bool discHostPath(const char* root, const char* path, char* out, size_t size) {
    errno = EINVAL;
    if (!root || !path || !*path || !*root) return false;
    errno = ENAMETOOLONG;
    if (strlen(root) + 1 > size) return false;
    strcpy(out, root);
    size_t rootLen = strlen(out);
    while (rootLen > 1 && out[rootLen - 1] == '/') out[--rootLen] = '\0';

    const char* p = path;
    bool any = false;
    while (*p) {
        while (*p == '/') ++p;
        if (!*p) break;
        const char* end = strchr(p, '/');
        size_t len = end ? (size_t)(end - p) : strlen(p);
        if (len == 1 && p[0] == '.') {
            p += len;
            continue;
        }
        if (len == 2 && p[0] == '.' && p[1] == '.') {
            errno = EINVAL;
            return false;
        }
        if (len > 255) {
            errno = ENAMETOOLONG;
            return false;
        }

        char name[256];
        memcpy(name, p, len);
        name[len] = '\0';
        size_t before = strlen(out);
        if (!appendComponent(out, size, name, len)) {
            errno = ENAMETOOLONG;
            return false;
        }
        struct stat st;
        if (lstat(out, &st) != 0) {
            // No exact name: look for one that differs only in case.
            out[before] = '\0';
            DIR* dir = opendir(out);
            if (!dir) return false;
            bool found = false;
            while (struct dirent* e = readdir(dir)) {
                if (strcasecmp(e->d_name, name) == 0 && strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) {
                    found = appendComponent(out, size, e->d_name, strlen(e->d_name));
                    break;
                }
            }
            closedir(dir);
            if (!found) {
                errno = ENOENT;
                return false;
            }
        }
        any = true;
        p += len;
    }
    return any;
}

} // namespace sdkhost

namespace {

// A path on the disc the configuration names.
bool resolvePath(const char* path, char* out, size_t size) {
    return sdkhost::discHostPath(sdkhost::config().discDir, path, out, size);
}

s32 entryFor(const char* hostPath) {
    for (s32 i = 0; i < s_entryCount; ++i) {
        if (strcmp(s_entries[i], hostPath) == 0) return i;
    }
    if (s_entryCount == s_entryCapacity) {
        s32 capacity = s_entryCapacity ? s_entryCapacity * 2 : 64;
        char** grown = (char**)realloc(s_entries, sizeof(char*) * (size_t)capacity);
        if (!grown) return -1;
        s_entries = grown;
        s_entryCapacity = capacity;
    }
    char* copy = strdup(hostPath);
    if (!copy) return -1;
    s_entries[s_entryCount] = copy;
    return s_entryCount++;
}

// ---- Fault script -----------------------------------------------------------------------------

struct StateName {
    const char* name;
    s32 state;
};
const StateName kStateNames[] = {
    {"ready", DVD_STATE_END},          {"busy", DVD_STATE_BUSY},
    {"waiting", DVD_STATE_WAITING},    {"no-disc", DVD_STATE_NO_DISK},
    {"cover-open", DVD_STATE_COVER_OPEN}, {"wrong-disc", DVD_STATE_WRONG_DISK},
    {"retry", DVD_STATE_RETRY},        {"fatal", DVD_STATE_FATAL_ERROR},
};

const sdkhost::internal::ScriptNames kScriptNames = {"DVD", "fault script", "fault step"};

// Reads one line's words into a step: a state (named or a 32-bit number) and an optional count
// of 1 to kMaxFaultCount, so that the polls left in a script always fit a long.
bool parseStep(char** words, int count, FaultStep* step, const char** why) {
    using sdkhost::internal::parseScriptNumber;
    if (count < 1 || count > 2) return false;
    bool named = false;
    for (const StateName& n : kStateNames) {
        if (strcasecmp(words[0], n.name) == 0) {
            step->state = n.state;
            named = true;
            break;
        }
    }
    long number = 0;
    if (!named) {
        if (!parseScriptNumber(words[0], &number)) {
            if (strspn(words[0], "-0123456789") == strlen(words[0])) *why = "cannot read the fault step: a status is a 32-bit number";
            return false;
        }
        step->state = (s32)number;
    }
    step->count = 1;
    if (count == 2) {
        const bool digits = strspn(words[1], "-0123456789") == strlen(words[1]);
        if (!parseScriptNumber(words[1], &number) || number < 1 || number > kMaxFaultCount) {
            if (digits) *why = "cannot read the fault step: a count is 1 to 1000000";
            return false;
        }
        step->count = number;
    }
    return true;
}

// Replaces the steps with those of text. Called with the lock held.
bool loadFaultsLocked(const char* text, const char* origin) {
    s_faultCount = 0;
    s_faultIndex = 0;
    bool ok = sdkhost::internal::forEachScriptLine(kScriptNames, origin, text, 2, [](char** words, int count, const char** why) {
        FaultStep step;
        if (!parseStep(words, count, &step, why)) return false;
        if (s_faultCount == kMaxFaultSteps) {
            *why = "more than 256 steps";
            return false;
        }
        s_faults[s_faultCount++] = step;
        return true;
    });
    if (!ok) s_faultCount = 0;
    return ok;
}

// Loads the configured script file when it differs from the one loaded last.
void ensureFaultsLocked() {
    if (!s_faultSource.change(sdkhost::config().discFaultScript)) return;
    s_faultCount = 0;
    s_faultIndex = 0;
    s_faultSource.read(kScriptNames, loadFaultsLocked);
}

// One poll: consumes a unit of the current step. Answers the drive's state for this poll.
s32 pollStateLocked() {
    ensureFaultsLocked();
    while (s_faultIndex < s_faultCount && s_faults[s_faultIndex].count <= 0) ++s_faultIndex;
    if (s_faultIndex >= s_faultCount) return DVD_STATE_END;
    FaultStep& step = s_faults[s_faultIndex];
    s32 state = step.state;
    if (--step.count == 0) ++s_faultIndex;
    return state;
}

// ---- Reads ------------------------------------------------------------------------------------

inline int fdOf(const DVDFileInfo* fi) { return fi->hostFd - 1; }

// Reads length bytes at offset. Past the end of the file the bytes are zero and count as
// read; when the host's read fails, the count stops at the bytes read before the failure and
// the rest is zero as well.
s32 readFile(int fd, void* addr, u32 length, u32 offset) {
    u8* dst = (u8*)addr;
    u32 done = 0;
    bool failed = false;
    while (done < length) {
        ssize_t n = pread(fd, dst + done, length - done, (off_t)offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        done += (u32)n;
    }
    memset(dst + done, 0, length - done);
    return (s32)(failed ? done : length);
}

void unlinkPendingLocked(DVDCommandBlock* block) {
    for (DVDCommandBlock** link = &s_pendingHead; *link; link = &(*link)->next) {
        if (*link == block) {
            *link = block->next;
            block->next = nullptr;
            return;
        }
    }
}

bool isPendingLocked(const DVDCommandBlock* block) {
    for (DVDCommandBlock* b = s_pendingHead; b; b = b->next) {
        if (b == block) return true;
    }
    return false;
}

// Performs a pending read and takes it off the list. Answers the callback's result. A read the
// host fails still ends (short): a fatal state would hold its waiting caller for ever.
s32 completeLocked(DVDCommandBlock* block) {
    unlinkPendingLocked(block);
    DVDFileInfo* fi = (DVDFileInfo*)block;
    s32 result = readFile(fdOf(fi), block->addr, block->length, block->offset);
    block->state = DVD_STATE_END;
    block->transferredSize = (u32)result;
    return result;
}

} // namespace

extern "C" {

void DVDInit(void) {
    Lock lock;
    ensureFaultsLocked();
}

s32 DVDConvertPathToEntrynum(const char* path) {
    char hostPath[kPathMax];
    if (!resolvePath(path, hostPath, sizeof hostPath)) return -1;
    Lock lock;
    return entryFor(hostPath);
}

BOOL DVDFastOpen(s32 entrynum, DVDFileInfo* fileInfo) {
    if (!fileInfo) return FALSE;
    char hostPath[kPathMax];
    {
        Lock lock;
        if (entrynum < 0 || entrynum >= s_entryCount) return FALSE;
        snprintf(hostPath, sizeof hostPath, "%s", s_entries[entrynum]);
    }
    // Without waiting: opening a pipe for reading would wait for a writer. Only a regular file
    // is taken, and reads of one never wait anyway.
    int fd = open(hostPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return FALSE;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (off_t)0xFFFFFFFFu) {
        close(fd);
        return FALSE;
    }
    {
        // Reopening a record drops whatever read it still had pending.
        Lock lock;
        unlinkPendingLocked(&fileInfo->cb);
    }
    memset(fileInfo, 0, sizeof *fileInfo);
    fileInfo->cb.state = DVD_STATE_END;
    fileInfo->startAddr = (u32)entrynum;
    fileInfo->length = (u32)st.st_size;
    fileInfo->hostFd = fd + 1;
    return TRUE;
}

BOOL DVDOpen(const char* path, DVDFileInfo* fileInfo) {
    s32 entry = DVDConvertPathToEntrynum(path);
    return entry < 0 ? FALSE : DVDFastOpen(entry, fileInfo);
}

BOOL DVDClose(DVDFileInfo* fileInfo) {
    if (!fileInfo || fileInfo->hostFd <= 0) return FALSE;
    {
        Lock lock;
        unlinkPendingLocked(&fileInfo->cb);
    }
    close(fdOf(fileInfo));
    fileInfo->hostFd = 0;
    return TRUE;
}

BOOL DVDReadAsyncPrio(DVDFileInfo* fileInfo, void* addr, s32 length, s32 offset, DVDCallback callback, s32 prio) {
    if (!fileInfo || fileInfo->hostFd <= 0 || !addr || length < 0 || offset < 0) return FALSE;
    Lock lock;
    DVDCommandBlock* block = &fileInfo->cb;
    if (isPendingLocked(block)) return FALSE;
    block->addr = addr;
    block->length = (u32)length;
    block->offset = (u32)offset;
    block->priority = prio;
    block->transferredSize = 0;
    block->callback = nullptr;
    block->state = DVD_STATE_BUSY;
    fileInfo->callback = callback;
    block->next = nullptr;
    DVDCommandBlock** tail = &s_pendingHead;
    while (*tail) tail = &(*tail)->next;
    *tail = block;
    return TRUE;
}

s32 DVDReadPrio(DVDFileInfo* fileInfo, void* addr, s32 length, s32 offset, s32 prio) {
    (void)prio;
    if (!fileInfo || fileInfo->hostFd <= 0 || !addr || length < 0 || offset < 0) return -1;
    return readFile(fdOf(fileInfo), addr, (u32)length, (u32)offset);
}

s32 DVDCancel(DVDCommandBlock* block) {
    if (!block) return -1;
    Lock lock;
    if (isPendingLocked(block)) {
        unlinkPendingLocked(block);
        block->state = DVD_STATE_CANCELED;
    }
    return 0;
}

s32 DVDGetCommandBlockStatus(DVDCommandBlock* block) {
    if (!block) return DVD_STATE_END;
    DVDFileInfo* fi = (DVDFileInfo*)block;
    s32 result;
    {
        Lock lock;
        if (!isPendingLocked(block)) return block->state;
        s32 state = pollStateLocked();
        if (state != DVD_STATE_END) {
            block->state = state;
            return state;
        }
        result = completeLocked(block);
    }
    if (fi->callback) fi->callback(result, fi);
    return block->state;
}

s32 DVDGetDriveStatus(void) {
    pthread_mutex_lock(&s_lock);
    s32 state = pollStateLocked();
    if (state == DVD_STATE_END) {
        // A ready drive finishes, in this one poll, every read that was pending when it began
        // (a callback that starts another read leaves that one for a later poll).
        int count = 0;
        for (DVDCommandBlock* b = s_pendingHead; b; b = b->next) ++count;
        while (count-- > 0 && s_pendingHead) {
            DVDCommandBlock* block = s_pendingHead;
            s32 result = completeLocked(block);
            DVDFileInfo* fi = (DVDFileInfo*)block;
            if (fi->callback) {
                pthread_mutex_unlock(&s_lock);
                fi->callback(result, fi);
                pthread_mutex_lock(&s_lock);
            }
        }
    }
    pthread_mutex_unlock(&s_lock);
    return state;
}

BOOL DVDCheckDiskAsync(DVDCommandBlock* block, DVDCBCallback callback) {
    s32 state;
    bool present;
    {
        Lock lock;
        state = pollStateLocked();
        struct stat st;
        const char* root = sdkhost::config().discDir;
        present = *root && stat(root, &st) == 0 && S_ISDIR(st.st_mode);
    }
    s32 result = (state == DVD_STATE_END && present) ? 1 : 0;
    if (block) {
        block->state = DVD_STATE_END;
        block->transferredSize = 0;
    }
    if (callback) callback(result, block);
    return TRUE;
}

} // extern "C"

namespace sdkhost {

bool setDiscFaults(const char* text) {
    Lock lock;
    // The configured file stays loaded as far as ensureFaultsLocked is concerned.
    s_faultSource.change(config().discFaultScript);
    return loadFaultsLocked(text, "fault steps");
}

long discFaultPollsLeft() {
    Lock lock;
    ensureFaultsLocked();
    long total = 0;
    for (int i = s_faultIndex; i < s_faultCount; ++i) total += s_faults[i].count;
    return total;
}

} // namespace sdkhost
