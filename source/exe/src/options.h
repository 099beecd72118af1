// The command line of quorlin.
#pragma once
#include <stddef.h>

struct QuorlinOptions {
    bool help;
    bool verbose;           // --verbose: a window's log echoed to stderr as well
    bool discGiven;         // --disc DIR: the disc folder came from the command line
    char dumpLayout[1024];  // --dump-layout FILE, empty when not asked
};

// The least of each memory arena the game runs in, in MiB, measured on the sample disc: with 8 MiB
// of the first its heap runs out when a logo movie plays after a puzzle screen (7 MiB does not
// last to the first logo movie); with less than 24 MiB of the second, pictures and music that
// play at the default size are left out for want of room. quorlin refuses less, from the
// command line or the environment; the host itself takes 4 MiB and up (tests of its allocator).
constexpr long kGameMem1MiB = 9;
constexpr long kGameMem2MiB = 24;

// Parses the command line into the host configuration (sdkhost::config()). Answers false and
// writes the reason into error when an option is unknown or its value is bad (an arena below
// what the game needs included). Allocates
// nothing, so it can run before the platform starts.
bool parseQuorlinOptions(int argc, char** argv, QuorlinOptions* options, char* error, size_t errorSize);

void printQuorlinUsage(const char* program);

// Whether quorlin takes the text as the size of the first arena (first) or the second, and what
// it takes, for messages.
bool quorlinArenaTaken(bool first, const char* text);
const char* quorlinArenaWants(bool first);
