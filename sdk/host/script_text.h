// The small line-by-line scripts through which tests inject what the host's devices report
// (the drive's states, the internal storage's results): one step a line, words separated by
// blanks, '#' starting a comment, lines of at most 255 characters.
#pragma once
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "sdk/os.h"

namespace sdkhost::internal {

// How a kind of script is named in its reports: "<service>: cannot open the <script> PATH",
// "<service>: ORIGIN line N: cannot read the <step>".
struct ScriptNames {
    const char* service;
    const char* script;
    const char* step;
};

// The file at path, whole, as a NUL-terminated text to free(); null (reported) when it cannot
// be read.
char* readScriptFile(const ScriptNames& names, const char* path);

// The script file a device takes its steps from, remembered so that a change of the configured
// path is noticed.
struct ScriptSource {
    char path[1024] = "";
    bool loaded = false;

    // Takes path as the one in use; answers whether it differs from the one in use before.
    bool change(const char* to) {
        if (loaded && strcmp(to, path) == 0) return false;
        loaded = true;
        snprintf(path, sizeof path, "%s", to);
        return true;
    }
    // Reads the file in use, when there is one, and hands its text to load(text, path).
    template <class Load>
    void read(const ScriptNames& names, Load load) const {
        if (!*path) return;
        if (char* text = readScriptFile(names, path)) {
            load(text, path);
            free(text);
        }
    }
};

// A whole decimal number that fits in 32 bits.
bool parseScriptNumber(const char* word, long* value);

// Calls step(words, count) for every line of text that has words once its comment is cut (at
// most maxWords; a line with more has count -1). A line that is too long, or one that step
// answers false for, is reported with its number and ends the walk: the answer is false.
template <class Step>
bool forEachScriptLine(const ScriptNames& names, const char* origin, const char* text, int maxWords, Step step) {
    int lineNumber = 0;
    for (const char* p = text; p && *p;) {
        const char* end = strchr(p, '\n');
        size_t len = end ? (size_t)(end - p) : strlen(p);
        ++lineNumber;
        char line[256];
        if (len >= sizeof line) {
            OSReport("%s: %s line %d: line too long\n", names.service, origin, lineNumber);
            return false;
        }
        memcpy(line, p, len);
        line[len] = '\0';
        if (char* hash = strchr(line, '#')) *hash = '\0';
        char* words[8];
        int count = 0;
        char* save = nullptr;
        for (char* w = strtok_r(line, " \t\r\n", &save); w; w = strtok_r(nullptr, " \t\r\n", &save)) {
            if (count == maxWords || count == 8) {
                count = -1;
                break;
            }
            words[count++] = w;
        }
        if (count != 0 && !step(words, count)) {
            OSReport("%s: %s line %d: cannot read the %s\n", names.service, origin, lineNumber, names.step);
            return false;
        }
        p += len;
        if (*p == '\n') ++p;
    }
    return true;
}

} // namespace sdkhost::internal
