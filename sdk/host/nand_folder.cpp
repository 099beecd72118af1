// The internal storage's host folder: where it is, making it, holding it for one program, what it
// holds and how full the disk under it is, and the durable steps of a safe write.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "host_internal.h"
#include "nand_internal.h"
#include "sdk/host.h"

namespace sdkhost::internal::nand {

namespace {

// mkdir -p.
bool makeFolders(const char* path) {
    char partial[kHostPathMax];
    if (snprintf(partial, sizeof partial, "%s", path) >= (int)sizeof partial) return false;
    for (char* p = partial + 1; *p; ++p) {
        if (*p != '/') continue;
        *p = '\0';
        if (mkdir(partial, 0755) != 0 && errno != EEXIST) return false;
        *p = '/';
    }
    if (mkdir(partial, 0755) != 0 && errno != EEXIST) return false;
    struct stat st;
    if (stat(partial, &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

// The hold on the storage folder: a descriptor of the folder, with an exclusive flock on it. The
// lock belongs to the open descriptor, so the system drops it when the process ends, however it
// ends, and it lasts through an exec as long as the descriptor does. The descriptor is closed on
// exec (nothing the program starts holds it), but for a restart's.
int s_held = -1;

// A restart's note to the program it starts again in this process: "PID:FD:DEV:INO", the
// descriptor of the hold it kept open through the exec and the folder that descriptor is.
constexpr const char* kHeldNote = "QUORLIN_RESTART_NAND";

bool sameFolder(int fd, const char* root) {
    struct stat a, b;
    return fstat(fd, &a) == 0 && stat(root, &b) == 0 && S_ISDIR(a.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder open at fd as the note names it, "DEV:INO"; false when fd is not a folder.
bool folderIdentity(int fd, char* out, size_t size) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    snprintf(out, size, "%llu:%llu", (unsigned long long)st.st_dev, (unsigned long long)st.st_ino);
    return true;
}

// Takes up the hold a restart kept for this program, when the note is this process's and its
// descriptor is still the folder the note names. Any other descriptor (a note written by hand
// names whatever it likes, standard error among them) is not the program's to close, and is left
// as it is. The note leaves the environment once read, as the restart's others do.
void takeUpRestartsHold(const char* root) {
    const char* note = getenv(kHeldNote);
    if (!note) return;
    const char* colon = strchr(note, ':');
    const char* second = colon ? strchr(colon + 1, ':') : nullptr;
    long pid = 0, fd = -1;
    char identity[48];
    const bool ours = second && sdkhost::readNumber(note, (size_t)(colon - note), 1, LONG_MAX, &pid) &&
                      pid == (long)getpid() &&
                      sdkhost::readNumber(colon + 1, (size_t)(second - colon - 1), 0, INT_MAX, &fd) && (int)fd != s_held &&
                      folderIdentity((int)fd, identity, sizeof identity) && strcmp(identity, second + 1) == 0;
    unsetenv(kHeldNote);
    if (!ours) return;
    fcntl((int)fd, F_SETFD, FD_CLOEXEC);
    // A hold on another folder (this one was moved or replaced meanwhile), or one that no longer
    // holds, is let go: the folder is taken afresh, and the other is not kept from its programs.
    if (!sameFolder((int)fd, root) || flock((int)fd, LOCK_EX | LOCK_NB) != 0) {
        close((int)fd);
        return;
    }
    if (s_held >= 0) close(s_held);
    s_held = (int)fd;
}

bool walk(const char* path, long* blocks, long* inodes, int depth) {
    if (depth > 32) return false;
    DIR* dir = opendir(path);
    if (!dir) return false;
    bool ok = true;
    while (struct dirent* e = readdir(dir)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        if (depth == 0 && !strcmp(e->d_name, kNandLogName)) continue;  // the host's, not the console's
        char child[kHostPathMax];
        if (snprintf(child, sizeof child, "%s/%s", path, e->d_name) >= (int)sizeof child) continue;
        struct stat st;
        if (lstat(child, &st) != 0) continue;  // gone meanwhile
        ++*inodes;
        if (S_ISDIR(st.st_mode)) {
            ok = walk(child, blocks, inodes, depth + 1) && ok;
        } else {
            *blocks += blocksOf(st.st_size);
        }
    }
    closedir(dir);
    return ok;
}

} // namespace

bool wantedRoot(char* out, size_t size) {
    const char* configured = sdkhost::config().storageDir;
    int n;
    if (*configured) {
        n = snprintf(out, size, "%s", configured);
    } else {
        // Relative values of XDG_DATA_HOME are to be ignored.
        const char* data = getenv("XDG_DATA_HOME");
        const char* home = getenv("HOME");
        if (data && data[0] == '/') {
            n = snprintf(out, size, "%s/quorlin", data);
        } else if (home && *home) {
            n = snprintf(out, size, "%s/.local/share/quorlin", home);
        } else {
            out[0] = '\0';
            return false;
        }
    }
    if (n < 0 || (size_t)n >= size) {
        out[0] = '\0';
        return false;
    }
    // One spelling per folder, so that a change of configuration is noticed and no other.
    size_t len = strlen(out);
    while (len > 1 && out[len - 1] == '/') out[--len] = '\0';
    return true;
}

int holdRoot(const char* root, bool make) {
    if (s_held >= 0 && sameFolder(s_held, root)) return 0;
    takeUpRestartsHold(root);
    if (s_held >= 0 && sameFolder(s_held, root)) return 0;
    if (make && !makeFolders(root)) return errno;
    const int fd = open(root, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int result = 0;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            close(fd);
            return EBUSY;
        }
        // A file system that takes no such lock (some network ones): the folder is used as
        // before, unheld, and said so once; the descriptor is kept as if it held it.
        result = ENOLCK;
    }
    if (s_held >= 0) close(s_held);
    s_held = fd;
    return result;
}

bool workFolder(const char* root, char* out, size_t size) {
    int n = snprintf(out, size, "%s/tmp", root);
    return n > 0 && (size_t)n < size;
}

s32 prepareRoot(const char* root) {
    char path[kHostPathMax];
    if (!makeFolders(root)) return resultOf(errno);
    if (snprintf(path, sizeof path, "%s%s", root, NAND_HOME_DIR) >= (int)sizeof path) return NAND_RESULT_INVALID;
    if (!makeFolders(path)) return resultOf(errno);
    if (!workFolder(root, path, sizeof path)) return NAND_RESULT_INVALID;
    if (!makeFolders(path)) return resultOf(errno);

    // Working copies of a program that stopped before committing or cancelling them.
    if (DIR* dir = opendir(path)) {
        while (struct dirent* e = readdir(dir)) {
            if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
            char stale[kHostPathMax];
            if (snprintf(stale, sizeof stale, "%s/%s", path, e->d_name) < (int)sizeof stale) unlink(stale);
        }
        closedir(dir);
    }
    return NAND_RESULT_OK;
}

s32 resultOf(int err) {
    switch (err) {
    case 0: return NAND_RESULT_OK;
    case EACCES:
    case EPERM:
    case EROFS: return NAND_RESULT_ACCESS;
    case ENOMEM: return NAND_RESULT_ALLOC_FAILED;
    case EBUSY:
    case EAGAIN:
    case ETXTBSY: return NAND_RESULT_BUSY;
    case EIO: return NAND_RESULT_ECC_CRIT;
    case EEXIST: return NAND_RESULT_EXISTS;
    case EINVAL:
    case ENAMETOOLONG:
    case EISDIR:
    case ENOTDIR:
    case ELOOP: return NAND_RESULT_INVALID;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return NAND_RESULT_MAXBLOCKS;
    case EMFILE:
    case ENFILE: return NAND_RESULT_MAXFD;
    case ENOENT: return NAND_RESULT_NOEXISTS;
    case ENOTEMPTY: return NAND_RESULT_NOTEMPTY;
    default: return NAND_RESULT_UNKNOWN;
    }
}

long blocksOf(long long size) { return size <= 0 ? 0 : (long)((size + NAND_BLOCK_SIZE - 1) / NAND_BLOCK_SIZE); }

bool usage(const char* root, long* blocks, long* inodes) {
    *blocks = 0;
    *inodes = 0;
    return walk(root, blocks, inodes, 0);
}

bool hostFree(const char* root, long* blocks, long* inodes) {
    struct statvfs vfs;
    if (statvfs(root, &vfs) != 0) return false;
    unsigned long long bytes = (unsigned long long)vfs.f_bavail * vfs.f_frsize;
    unsigned long long free = bytes / NAND_BLOCK_SIZE;
    *blocks = free > (unsigned long long)LONG_MAX ? LONG_MAX : (long)free;
    *inodes = vfs.f_files == 0 || vfs.f_favail > (unsigned long long)LONG_MAX ? LONG_MAX : (long)vfs.f_favail;
    return true;
}

s32 syncFile(int fd) { return fsync(fd) == 0 ? NAND_RESULT_OK : resultOf(errno); }

s32 syncFolderOf(const char* path) {
    char folder[kHostPathMax];
    snprintf(folder, sizeof folder, "%s", path);
    char* slash = strrchr(folder, '/');
    if (!slash) return NAND_RESULT_INVALID;
    if (slash == folder) slash[1] = '\0';
    else *slash = '\0';
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return resultOf(errno);
    s32 result = syncFile(fd);
    close(fd);
    return result;
}

s32 copyFile(const char* from, const char* to, void* buf, u32 length) {
    int in = open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return resultOf(errno);
    int out = open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        int err = errno;
        close(in);
        return resultOf(err);
    }
    s32 result = NAND_RESULT_OK;
    for (;;) {
        ssize_t got = read(in, buf, length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result = resultOf(errno);
            break;
        }
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            ssize_t put = write(out, (const u8*)buf + done, (size_t)(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) {
                result = resultOf(errno);
                break;
            }
            done += put;
        }
        if (result != NAND_RESULT_OK) break;
    }
    close(in);
    if (close(out) != 0 && result == NAND_RESULT_OK) result = resultOf(errno);
    if (result != NAND_RESULT_OK) unlink(to);
    return result;
}

} // namespace sdkhost::internal::nand

namespace sdkhost::internal {

void keepStorageForRestart() {
    using nand::s_held;
    char identity[48];
    if (s_held < 0 || !nand::folderIdentity(s_held, identity, sizeof identity) || fcntl(s_held, F_SETFD, 0) != 0) return;
    char note[96];
    snprintf(note, sizeof note, "%ld:%d:%s", (long)getpid(), s_held, identity);
    setenv(nand::kHeldNote, note, 1);
}

} // namespace sdkhost::internal
