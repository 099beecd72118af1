// The command line of quorlin.
#pragma once
#include <stddef.h>

struct QuorlinOptions {
    bool help;
    bool verbose;           // --verbose: a window's log echoed to stderr as well
    char dumpLayout[1024];  // --dump-layout FILE, empty when not asked
};

// Parses the command line into the host configuration (sdkhost::config()). Answers false and
// writes the reason into error when an option is unknown or its value is bad. Allocates
// nothing, so it can run before the platform starts.
bool parseQuorlinOptions(int argc, char** argv, QuorlinOptions* options, char* error, size_t errorSize);

void printQuorlinUsage(const char* program);
