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

// Whether a number of the list is written as mkdisc writes one: no leading zero but in "0".
bool plainNumber(const char* digits, size_t length) { return length == 1 || digits[0] != '0'; }

// A path of the list is held where it lies in the list's text, and ends where its line does (no
// path holds a control character).
bool pathEnds(char c) { return c == '\n' || c == '\r'; }

// A byte of a path of the list with A to Z taken as a to z, as the disc's reader matches names
// (see discHostPath); -1 at the path's end.
int foldedByte(char c) { return pathEnds(c) ? -1 : c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : (unsigned char)c; }

// How two paths of the list compare folded (below 0, 0 or above): 0 for paths that name one file.
int foldedCompare(const char* p, const char* q) {
    for (size_t i = 0;; ++i) {
        const int c = foldedByte(p[i]), d = foldedByte(q[i]);
        if (c != d) return c < d ? -1 : 1;
        if (c < 0) return 0;
    }
}

// qsort's order of paths of the list: folded, then by where they lie, so that the paths that
// name one file are neighbours, in the list's order.
int foldedOrder(const void* a, const void* b) {
    const char* const p = *(const char* const*)a;
    const char* const q = *(const char* const*)b;
    const int folded = foldedCompare(p, q);
    return folded ? folded : p < q ? -1 : p > q;
}

// The line, from 1, of the text at at.
int lineAt(const char* text, const char* at) {
    int line = 1;
    for (const char* nl = text; (nl = (const char*)memchr(nl, '\n', (size_t)(at - nl))) != nullptr; ++nl) ++line;
    return line;
}

// Whether no two of the count paths of the list in text name one file in two cases (a file listed
// twice alike is found as the lines are read, in order); else fails naming the first line that
// names a file again. Sorts paths.
bool eachNamedOnce(const char* text, const char** paths, long count, char* error, size_t errorSize) {
    qsort(paths, (size_t)count, sizeof *paths, foldedOrder);
    const char* again = nullptr;
    const char* first = nullptr;
    for (long i = 1; i < count; ++i)
        if (foldedCompare(paths[i - 1], paths[i]) == 0 && (!again || paths[i] < again)) {
            again = paths[i];
            first = paths[i - 1];
        }
    if (!again) return true;
    size_t length = 0;
    while (!pathEnds(again[length])) ++length;
    return fail(error, errorSize, lineAt(text, again), "%.*s is listed twice, in another case on line %d", (int)length, again,
                lineAt(text, first));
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

// The lines of a list of size bytes (0 < size <= kDiscContentsMaxBytes), for readDiscContents,
// with paths to note where each file's path lies.
bool readLines(const char* text, size_t size, DiscFileVisitor each, void* context, const char** paths, char* error,
               size_t errorSize) {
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
        if (ended) return fail(error, errorSize, line, "a line after the end line");
        if (length && start[length - 1] == '\r') --length;
        if (memchr(start, '\0', length)) return fail(error, errorSize, line, "a NUL byte: this is not a text file");
        if (length > kDiscLineMax) return fail(error, errorSize, line, "the line is longer than %zu characters", kDiscLineMax);
        if (length == 0 || start[0] == '#') continue;
        for (size_t i = 0; i < length; ++i) {
            const unsigned char c = (unsigned char)start[i];
            if (c < 0x20 || c == 0x7F) return fail(error, errorSize, line, "a control character");
        }
        size_t digits = 0;
        while (digits < length && start[digits] >= '0' && start[digits] <= '9') ++digits;
        if (length > 4 && !memcmp(start, "end ", 4)) {
            long count = 0;
            if (!sdkhost::readNumber(start + 4, length - 4, 0, LONG_MAX, &count))
                return fail(error, errorSize, line, "the end line wants the number of files: %.*s", (int)length, start);
            if (!plainNumber(start + 4, length - 4)) return fail(error, errorSize, line, "a number written with a leading zero");
            if (count != files)
                return fail(error, errorSize, line, "the end line counts %ld files, where the list names %ld", count, files);
            ended = true;
            continue;
        }
        long fileSize = 0;
        if (digits == 0 || digits == length || start[digits] != ' ' ||
            !sdkhost::readNumber(start, digits, 0, LONG_MAX, &fileSize))
            return fail(error, errorSize, line, "not a file's size in bytes, a space and its path");
        if (!plainNumber(start, digits)) return fail(error, errorSize, line, "a number written with a leading zero");
        const char* file = start + digits + 1;
        const size_t fileLength = length - digits - 1;
        if (fileLength > kDiscPathMax) return fail(error, errorSize, line, "the path is longer than %zu characters", kDiscPathMax);
        if (!onTheDisc(file, fileLength))
            return fail(error, errorSize, line, "not a path of a file on the disc (a part empty, \".\" or \"..\")");
        // path still holds the file of the line before.
        if (files > 0 && !sdkhost::discContentsBefore(path, strlen(path), file, fileLength)) {
            if (strlen(path) == fileLength && !memcmp(path, file, fileLength))
                return fail(error, errorSize, line, "%s is listed twice", path);
            return fail(error, errorSize, line, "%.*s is out of order: the list is sorted by path, byte by byte", (int)fileLength,
                        file);
        }
        memcpy(path, file, fileLength);
        path[fileLength] = '\0';
        paths[files++] = file;
        each(path, fileSize, context);
    }
    if (!ended) return fail(error, errorSize, 0, "it is cut short: it has no end line (\"end %ld\")", files);
    return eachNamedOnce(text, paths, files, error, errorSize);
}

} // namespace

bool readDiscContents(const char* text, size_t size, DiscFileVisitor each, void* context, char* error,
                      size_t errorSize) {
    if (error && errorSize) error[0] = '\0';
    if (size > kDiscContentsMaxBytes) return fail(error, errorSize, 0, "it is larger than %zu bytes", kDiscContentsMaxBytes);
    if (size == 0) return fail(error, errorSize, 0, "it is empty");
    // Where each file's path lies in the text, to find a name listed again in another case once
    // all are read: no more than one for every 4 bytes ("0 a\n").
    const char** paths = (const char**)malloc((size / 4 + 1) * sizeof *paths);
    if (!paths) return fail(error, errorSize, 0, "it is too large to be read: out of memory");
    const bool read = readLines(text, size, each, context, paths, error, errorSize);
    free(paths);
    return read;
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
