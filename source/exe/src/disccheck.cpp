#include "disccheck.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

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

// The files looked for, and those of them missing: how many, and the first few by name.
struct Tally {
    const char* dir;
    int total;
    int missing;
    char shown[3][kDiscPathMax + 1];
};

void look(const char* path, void* context) {
    Tally* t = (Tally*)context;
    ++t->total;
    char full[1024 + kDiscPathMax + 2];
    snprintf(full, sizeof full, "%s/%s", t->dir, path);
    struct stat st;
    if (stat(full, &st) == 0 && S_ISREG(st.st_mode)) return;
    if (t->missing < 3) snprintf(t->shown[t->missing], sizeof t->shown[0], "%s", path);
    ++t->missing;
}

// "it lacks M of the N files WHAT: a, b, c and K more"
void sayMissing(const Tally& t, const char* what, char* why, size_t size) {
    char names[3 * (kDiscPathMax + 2)] = "";
    for (int i = 0; i < t.missing && i < 3; ++i) {
        if (i) strcat(names, ", ");
        strcat(names, t.shown[i]);
    }
    char more[48] = "";
    if (t.missing > 3) snprintf(more, sizeof more, " and %d more", t.missing - 3);
    snprintf(why, size, "it lacks %d of the %d files %s: %s%s", t.missing, t.total, what, names, more);
}

// The list at path read whole into a buffer to free(); null with the reason in why, or with
// *absent set when there is no list.
char* readList(const char* path, size_t* size, bool* absent, char* why, size_t whySize) {
    *absent = false;
    FILE* f = fopen(path, "rb");
    if (!f) {
        *absent = errno == ENOENT;
        if (!*absent) fail(why, whySize, 0, "its list %s cannot be read: %s", kDiscContentsFile, strerror(errno));
        return nullptr;
    }
    struct stat st;
    char* text = nullptr;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        fail(why, whySize, 0, "its list %s is not a file", kDiscContentsFile);
    } else if ((size_t)st.st_size > kDiscContentsMaxBytes) {
        fail(why, whySize, 0, "its list %s is larger than %zu bytes", kDiscContentsFile, kDiscContentsMaxBytes);
    } else if (!(text = (char*)malloc((size_t)st.st_size + 1))) {
        fail(why, whySize, 0, "its list %s cannot be read: out of memory", kDiscContentsFile);
    } else {
        // A file that grew since is read only as far as it was; one that shrank is short.
        *size = fread(text, 1, (size_t)st.st_size, f);
        if (*size != (size_t)st.st_size || ferror(f)) {
            fail(why, whySize, 0, "its list %s cannot be read", kDiscContentsFile);
            free(text);
            text = nullptr;
        }
    }
    fclose(f);
    return text;
}

} // namespace

bool readDiscContents(const char* text, size_t size, DiscPathVisitor each, void* context, char* error,
                      size_t errorSize) {
    if (error && errorSize) error[0] = '\0';
    if (size > kDiscContentsMaxBytes) return fail(error, errorSize, 0, "the list is larger than %zu bytes", kDiscContentsMaxBytes);
    int line = 0;
    char path[kDiscPathMax + 1];
    for (size_t pos = 0; pos < size;) {
        ++line;
        const char* start = text + pos;
        const char* nl = (const char*)memchr(start, '\n', size - pos);
        size_t length = nl ? (size_t)(nl - start) : size - pos;
        pos += length + (nl ? 1 : 0);
        if (length && start[length - 1] == '\r') --length;
        if (memchr(start, '\0', length)) return fail(error, errorSize, line, "a NUL byte: this is not a text file");
        if (length > kDiscPathMax) return fail(error, errorSize, line, "the line is longer than %zu characters", kDiscPathMax);
        if (length == 0 || start[0] == '#') continue;
        for (size_t i = 0; i < length; ++i) {
            const unsigned char c = (unsigned char)start[i];
            if (c < 0x20 || c == 0x7F) return fail(error, errorSize, line, "a control character in a path");
        }
        if (!onTheDisc(start, length))
            return fail(error, errorSize, line, "not a path of a file on the disc (a part empty, \".\" or \"..\")");
        memcpy(path, start, length);
        path[length] = '\0';
        each(path, context);
    }
    return true;
}

bool checkDiscFolder(const char* dir, const char* const* required, int count, char* why, size_t whySize) {
    if (why && whySize) why[0] = '\0';
    char listPath[1024 + 32];
    snprintf(listPath, sizeof listPath, "%s/%s", dir, kDiscContentsFile);
    size_t size = 0;
    bool absent = false;
    char* text = readList(listPath, &size, &absent, why, whySize);
    if (!text && !absent) return false;
    if (text) {
        Tally listed = {dir, 0, 0, {}};
        char error[160];
        const bool read = readDiscContents(text, size, look, &listed, error, sizeof error);
        free(text);
        if (!read) return fail(why, whySize, 0, "its list %s is damaged: %s", kDiscContentsFile, error);
        if (listed.missing) {
            char what[64];
            snprintf(what, sizeof what, "its list %s names", kDiscContentsFile);
            sayMissing(listed, what, why, whySize);
            return false;
        }
    }
    Tally everyDisc = {dir, 0, 0, {}};
    for (int i = 0; i < count; ++i) look(required[i], &everyDisc);
    if (everyDisc.missing) {
        sayMissing(everyDisc, "every disc has", why, whySize);
        return false;
    }
    return true;
}
