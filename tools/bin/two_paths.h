// The command line several tools share: their own options, then exactly two paths (what to read
// and what to write).
#pragma once
#include <stdio.h>

using UsageFn = void (*)(FILE*);

// A word the tool's own options did not take: a path (two at most) or an unknown option. False,
// with the fault and the usage printed, when the word is refused.
inline bool takePath(const char* tool, const char* word, const char* (&paths)[2], int& count, UsageFn usage) {
    if (word[0] == '-' && word[1]) {
        fprintf(stderr, "%s: unknown option %s\n", tool, word);
        usage(stderr);
        return false;
    }
    if (count >= 2) {
        usage(stderr);
        return false;
    }
    paths[count++] = word;
    return true;
}

// True when both paths were given; otherwise prints the usage.
inline bool bothPaths(int count, UsageFn usage) {
    if (count == 2) return true;
    usage(stderr);
    return false;
}
