// Reading the host's injection scripts. Plain C-style code over malloc: the scripts can be read
// before main.
#include "script_text.h"

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>

namespace sdkhost::internal {

char* readScriptFile(const ScriptNames& names, const char* path) {
    FILE* f = fopen(path, "rbe");
    if (!f) {
        OSReport("%s: cannot open the %s %s\n", names.service, names.script, path);
        return nullptr;
    }
    char* text = nullptr;
    size_t used = 0, capacity = 0;
    char chunk[1024];
    size_t n;
    bool whole = true;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) {
        // The extra byte is for the final NUL. Doubling keeps reallocations few: a first full
        // chunk of 1024 gives 2050 bytes, which the second still fits, and the third grows it to
        // 6146.
        if (used + n + 1 > capacity) {
            size_t grown = (used + n + 1) * 2;
            // Kept apart from text, since a failed realloc leaves the old block to be freed below.
            char* t = (char*)realloc(text, grown);
            if (!t) {
                whole = false;
                break;
            }
            text = t;
            capacity = grown;
        }
        memcpy(text + used, chunk, n);
        used += n;
    }
    if (ferror(f)) whole = false;
    fclose(f);
    if (!whole) {
        OSReport("%s: cannot open the %s %s\n", names.service, names.script, path);
        free(text);
        return nullptr;
    }
    // An empty file never entered the loop, so it gets its own one-byte empty text; null is kept
    // for failure.
    if (!text) text = (char*)calloc(1, 1);
    else text[used] = '\0';
    return text;
}

bool parseScriptNumber(const char* word, long* value) {
    if (!*word) return false;
    char* end = nullptr;
    errno = 0;
    long v = strtol(word, &end, 10);
    // errno catches what overflows long, *end catches trailing characters ("12x"), and the range
    // check catches 3000000000 where long has 64 bits. On false, *value is left untouched.
    if (errno || !end || *end || v < INT32_MIN || v > INT32_MAX) return false;
    *value = v;
    return true;
}

} // namespace sdkhost::internal
