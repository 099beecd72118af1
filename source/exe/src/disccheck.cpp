#include "disccheck.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sdk/host.h"

namespace {

bool fail(char* error, size_t size, int line, const char* format, ...) __attribute__((format(printf, 4, 5)));
bool fail(char* error, size_t size, int line, const char* format, ...) {
    if (!error || !size) return false;
    int n = line > 0 ? snprintf(error, size, "line %d: ", line) : 0;
    if (n < 0 || (size_t)n >= size) return false;
    va_list ap;
    va_start(ap, format);
    vsnprintf(error + n, size - (size_t)n, format, ap);
    va_end(ap);
    return false;
}

// Whether the path names a file inside the disc: no part of it empty, "." or "..", so that it
// never leaves the disc's folder nor names one file twice.
bool onTheDisc(const char* path, size_t length) {
    for (size_t start = 0; start <= length;) {
        const char* slash = (const char*)memchr(path + start, '/', length - start);
        const size_t end = slash ? (size_t)(slash - path) : length;
        const size_t part = end - start;
        if (part == 0 || (part == 1 && path[start] == '.') || (part == 2 && path[start] == '.' && path[start + 1] == '.'))
            return false;
        start = end + 1;
    }
    return true;
}

// The regular file at path on the disc in dir, found as the disc's reader finds it, with its
// size. Answers 0, or the errno of why it cannot be read: ENOENT when the disc has no such file,
// EISDIR for anything that is not a regular file. A name is looked at before it is opened, and
// only a regular file is opened, without waiting (a pipe would wait for a writer), so that the
// check never blocks.
int findFile(const char* dir, const char* path, char* host, size_t hostSize, long* size) {
    if (!sdkhost::discHostPath(dir, path, host, hostSize)) return errno == ENOTDIR || errno == EINVAL ? ENOENT : errno;
    struct stat st;
    if (stat(host, &st) != 0) return errno == ENOTDIR ? ENOENT : errno;
    if (!S_ISREG(st.st_mode)) return EISDIR;
    const int fd = open(host, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    if (!regular) return EISDIR;
    *size = st.st_size > (off_t)LONG_MAX ? LONG_MAX : (long)st.st_size;
    return 0;
}

// The files looked for, and those of them at fault: how many of each kind, and the first few
// of each by name with what is wrong.
struct Tally {
    enum Fault { Unreadable, Missing, Shorter, Larger, kFaults };
    const char* dir;
    int total;
    int count[kFaults];
    char shown[kFaults][3][kDiscPathMax + 80];
};

void note(Tally* t, Tally::Fault fault, const char* format, ...) __attribute__((format(printf, 3, 4)));
void note(Tally* t, Tally::Fault fault, const char* format, ...) {
    if (t->count[fault] < 3) {
        va_list ap;
        va_start(ap, format);
        vsnprintf(t->shown[fault][t->count[fault]], sizeof t->shown[0][0], format, ap);
        va_end(ap);
    }
    ++t->count[fault];
}

// A file the disc must hold: at the size given, unless that is below 0.
void look(const char* path, long want, void* context) {
    Tally* t = (Tally*)context;
    ++t->total;
    char host[4096];
    long size = 0;
    const int err = findFile(t->dir, path, host, sizeof host, &size);
    if (err == ENOENT) {
        note(t, Tally::Missing, "%s", path);
    } else if (err) {
        note(t, Tally::Unreadable, "%s (%s)", path, err == EISDIR ? "not a file" : strerror(err));
    } else if (want >= 0 && size != want) {
        note(t, size < want ? Tally::Shorter : Tally::Larger, "%s %ld bytes, not %ld", path, size, want);
    }
}

// "it lacks M of the N files WHAT: a, b, c and K more", or what else is wrong with the files;
// false when nothing is.
bool sayFaults(const Tally& t, const char* what, char* why, size_t size) {
    static const char* const kSaid[Tally::kFaults][2] = {
        {"it holds", "that cannot be read"},
        {"it lacks", ""},
        {"it holds", "at a size other than the list's, as a copy cut short does"},
        {"it holds", "at a size larger than the list's"},
    };
    for (int fault = 0; fault < Tally::kFaults; ++fault) {
        const int n = t.count[fault];
        if (!n) continue;
        const char* between = fault == Tally::Shorter || fault == Tally::Larger ? "; " : ", ";
        char names[3 * (kDiscPathMax + 82)] = "";
        for (int i = 0; i < n && i < 3; ++i) {
            if (i) strcat(names, between);
            strcat(names, t.shown[fault][i]);
        }
        char more[48] = "";
        if (n > 3) snprintf(more, sizeof more, " and %d more", n - 3);
        const char* after = kSaid[fault][1];
        snprintf(why, size, "%s %d of the %d files %s%s%s: %s%s", kSaid[fault][0], n, t.total, what, *after ? " " : "",
                 after, names, more);
        return true;
    }
    return false;
}

// The list, read whole into a buffer to free(); null with the reason in why, or with *absent set
// when the disc has none.
char* readList(const char* dir, size_t* size, bool* absent, char* why, size_t whySize) {
    *absent = false;
    char path[4096];
    long length = 0;
    const int err = findFile(dir, kDiscContentsFile, path, sizeof path, &length);
    if (err == ENOENT) {
        *absent = true;
        return nullptr;
    }
    if (err == EISDIR) {
        fail(why, whySize, 0, "its list %s is not a file", kDiscContentsFile);
        return nullptr;
    }
    if (err) {
        fail(why, whySize, 0, "its list %s cannot be read: %s", kDiscContentsFile, strerror(err));
        return nullptr;
    }
    if ((size_t)length > kDiscContentsMaxBytes) {
        fail(why, whySize, 0, "its list %s is larger than %zu bytes", kDiscContentsFile, kDiscContentsMaxBytes);
        return nullptr;
    }
    // Seen to be a regular file above, and seen again once open, so that the read cannot wait.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st;
    char* text = nullptr;
    if (fd < 0) {
        fail(why, whySize, 0, "its list %s cannot be read: %s", kDiscContentsFile, strerror(errno));
    } else if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (size_t)st.st_size > kDiscContentsMaxBytes) {
        fail(why, whySize, 0, "its list %s changed while it was read", kDiscContentsFile);
    } else if (!(text = (char*)malloc((size_t)st.st_size + 1))) {
        fail(why, whySize, 0, "its list %s cannot be read: out of memory", kDiscContentsFile);
    } else {
        // A file that grew since is read only as far as it was; one that shrank is short.
        size_t got = 0;
        int readErr = 0;
        while (got < (size_t)st.st_size) {
            const ssize_t n = read(fd, text + got, (size_t)st.st_size - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) readErr = errno;
            if (n <= 0) break;
            got += (size_t)n;
        }
        *size = got;
        if (got != (size_t)st.st_size) {
            fail(why, whySize, 0, "its list %s cannot be read: %s", kDiscContentsFile,
                 readErr ? strerror(readErr) : "it shrank while it was read");
            free(text);
            text = nullptr;
        }
    }
    if (fd >= 0) close(fd);
    return text;
}

} // namespace

bool readDiscContents(const char* text, size_t size, DiscFileVisitor each, void* context, char* error,
                      size_t errorSize) {
    if (error && errorSize) error[0] = '\0';
    if (size > kDiscContentsMaxBytes) return fail(error, errorSize, 0, "it is larger than %zu bytes", kDiscContentsMaxBytes);
    if (size == 0) return fail(error, errorSize, 0, "it is empty");
    int line = 0;
    long files = 0;
    bool ended = false;
    char path[kDiscPathMax + 1];
    for (size_t pos = 0; pos < size;) {
        ++line;
        const char* start = text + pos;
        const char* nl = (const char*)memchr(start, '\n', size - pos);
        if (!nl) return fail(error, errorSize, 0, "it is cut short: its last line, line %d, has no end", line);
        size_t length = (size_t)(nl - start);
        pos += length + 1;
        if (length && start[length - 1] == '\r') --length;
        if (memchr(start, '\0', length)) return fail(error, errorSize, line, "a NUL byte: this is not a text file");
        if (length > kDiscLineMax) return fail(error, errorSize, line, "the line is longer than %zu characters", kDiscLineMax);
        if (length == 0 || start[0] == '#') continue;
        for (size_t i = 0; i < length; ++i) {
            const unsigned char c = (unsigned char)start[i];
            if (c < 0x20 || c == 0x7F) return fail(error, errorSize, line, "a control character");
        }
        if (ended) return fail(error, errorSize, line, "a line after the end line");
        size_t digits = 0;
        while (digits < length && start[digits] >= '0' && start[digits] <= '9') ++digits;
        if (length > 4 && !memcmp(start, "end ", 4)) {
            long count = 0;
            if (!sdkhost::readNumber(start + 4, length - 4, 0, LONG_MAX, &count))
                return fail(error, errorSize, line, "the end line wants the number of files: %.*s", (int)length, start);
            if (count != files)
                return fail(error, errorSize, line, "the end line counts %ld files, where the list names %ld", count, files);
            ended = true;
            continue;
        }
        long fileSize = 0;
        if (digits == 0 || digits == length || start[digits] != ' ' ||
            !sdkhost::readNumber(start, digits, 0, LONG_MAX, &fileSize))
            return fail(error, errorSize, line, "not a file's size in bytes, a space and its path");
        const char* file = start + digits + 1;
        const size_t fileLength = length - digits - 1;
        if (fileLength > kDiscPathMax) return fail(error, errorSize, line, "the path is longer than %zu characters", kDiscPathMax);
        if (!onTheDisc(file, fileLength))
            return fail(error, errorSize, line, "not a path of a file on the disc (a part empty, \".\" or \"..\")");
        memcpy(path, file, fileLength);
        path[fileLength] = '\0';
        ++files;
        each(path, fileSize, context);
    }
    if (!ended) return fail(error, errorSize, 0, "it is cut short: it has no end line (\"end %ld\")", files);
    return true;
}

bool checkDiscFolder(const char* dir, const char* const* required, int count, char* why, size_t whySize) {
    if (why && whySize) why[0] = '\0';
    if (access(dir, R_OK | X_OK) != 0) return fail(why, whySize, 0, "it cannot be read: %s", strerror(errno));
    size_t size = 0;
    bool absent = false;
    char* text = readList(dir, &size, &absent, why, whySize);
    if (!text && !absent) return false;
    if (text) {
        Tally listed = {dir, 0, {}, {}};
        char error[kDiscLineMax + 120];
        const bool read = readDiscContents(text, size, look, &listed, error, sizeof error);
        free(text);
        if (!read) return fail(why, whySize, 0, "its list %s is damaged: %s", kDiscContentsFile, error);
        char what[64];
        snprintf(what, sizeof what, "its list %s names", kDiscContentsFile);
        if (sayFaults(listed, what, why, whySize)) return false;
    }
    Tally everyDisc = {dir, 0, {}, {}};
    for (int i = 0; i < count; ++i) look(required[i], -1, &everyDisc);
    return !sayFaults(everyDisc, "every disc has", why, whySize);
}
