// What every fuzz target may use, with or without the engine (fuzz_support.h adds what needs it).
#pragma once
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "sdk/host.h"

namespace quorlinfuzz {

// Stops the run with a message when an independent expectation does not hold.
inline void expect(bool condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "fuzz: %s\n", what);
        abort();
    }
}

// Sends the debug output nowhere: code that logs on every input would spend the fuzzer's time on
// the terminal. For LLVMFuzzerInitialize.
inline void quietReports() {
    sdkhost::setReportSink([](const char*) {});
}

} // namespace quorlinfuzz
