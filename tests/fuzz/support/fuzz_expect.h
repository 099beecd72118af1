// The check every fuzz target makes of its independent expectations.
#pragma once
#include <stdio.h>
#include <stdlib.h>

namespace quorlinfuzz {

// Stops the run with a message when an independent expectation does not hold.
inline void expect(bool condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "fuzz: %s\n", what);
        abort();
    }
}

} // namespace quorlinfuzz
