// What the puzzles' rules objects share: the byte order of their saved state blocks, the tail of
// those blocks that each of them writes alike (errors, clock, hints left), the bit fields of the
// word puzzles' blocks, the word puzzles' direction, and the Tournament's target-time countdown.
//
// A state block is written in the console's big-endian order through a memory stream over the
// caller's buffer, and is outside input when it is read back: the save block keeps it.
#pragma once
#include "tarko/containers/larray.h"
#include "tarko/io/lmemoryiostream.h"
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

// Hint kinds 0 to 2, the same for every puzzle.
constexpr int QL_NUM_HINT_KINDS = 3;

// Writes big-endian values into a buffer of exactly size bytes.
class QLStateWriter {
public:
    QLStateWriter(u8* buf, int size) : m_stream(buf, (u32)size, L_IO_ACCESS_WRITE) {}
    void U8(u8 value) { m_stream.Write(&value, 1); }
    void U32(u32 value);
    void F32(float value);
    int Written() { return m_stream.Tell(); }

private:
    lMemoryIOStream m_stream;
};

// Reads big-endian values from a buffer of size bytes, which the caller has measured first.
class QLStateReader {
public:
    QLStateReader(const u8* buf, int size) : m_stream(const_cast<u8*>(buf), (u32)size, L_IO_ACCESS_READ) {}
    u8 U8();
    u32 U32();
    float F32();

private:
    lMemoryIOStream m_stream;
};

// A set of count flags (words, cells) stored as a bit field of QLBitFieldSize(count) bytes: flag i
// is bit (i mod 8) of byte (i div 8), least significant bit first; the bits past the last flag are
// 0.
inline int QLBitFieldSize(int count) { return (count + 7) / 8; }
void QLWriteBitField(QLStateWriter& out, const lArray<bool>& flags);
// Reads a field of count flags into flags (resized to count). False when a bit past the last flag
// is set: such a field names a word or a cell the puzzle does not have.
bool QLReadBitField(QLStateReader& in, int count, lArray<bool>& flags);

// Hint allowances come in two tables of four rows (the bank's difficulties) by hint kind.
constexpr int QL_NUM_HINT_ROWS = 4;
typedef s32 QLHintTables[2][QL_NUM_HINT_ROWS][QL_NUM_HINT_KINDS];
// The allowance of a hint kind that a puzzle starts with in a QLGameMode: table 0 serves the
// Tournament, table 1 Quick Blast and Simply Puzzle; the other modes get none. row 0 to 3 and
// kind 0 to 2 (asserted).
int QLHintAllowance(const QLHintTables& tables, int gameMode, int row, int kind);

// The tail of a state block: the error count (at most 255), the clock in seconds (IEEE single
// precision) and the hints left of each kind (their low 8 bits), 8 bytes.
struct QLPuzzleProgress {
    int errors;
    float time;
    int hintsLeft[QL_NUM_HINT_KINDS];
};
constexpr int QL_PROGRESS_SIZE = 8;

void QLWriteProgress(QLStateWriter& out, const QLPuzzleProgress& progress);
// An error count as a state block's byte holds it: 0 to 255, larger counts stored as 255.
u8 QLErrorsByte(int errors);
QLPuzzleProgress QLReadProgress(QLStateReader& in);
// The longest clock a tail may hold, in seconds (about 116 days): a clock that adds frames of at
// most 0.06 s in single precision stops near 2^20 s, far below it.
constexpr float QL_MAX_CLOCK_SECONDS = 1.0e7f;
// Whether a tail read back could have been written by the game: a clock that is a number of
// seconds from 0 to QL_MAX_CLOCK_SECONDS, no more hints of any kind than the puzzle began with,
// and at most maxErrors errors (by default any the byte holds). Logs why not, naming the caller.
bool QLProgressIsSound(const QLPuzzleProgress& progress, const int maxHints[QL_NUM_HINT_KINDS], const char* who,
                       int maxErrors = 255);

// A clock as the puzzle screens show it, in whole seconds: 0 for a clock below 0 or that is no
// number, at most 359999 (99:59:59).
int QLClockDisplaySeconds(float seconds);

// One tick of the Tournament's target-time countdown for a puzzle of kind typeFlag
// (QLPuzzleTypeFlag) whose clock reads time. It runs only in the Tournament (gameMode 0), until
// the target has expired, and only while the active profile's current tournament slot is a
// puzzle of that kind. In the last 30 seconds before the slot's target time it beats once a
// second, tick (sound 37) and tock (38) in turn, starting with the one tickTock names; at the
// target time it plays 36 once and sets expired.
void QLTickTargetCountdown(int gameMode, int typeFlag, float time, float delta, float& secondTimer, bool& tickTock,
                           bool& expired);

} // namespace Tarko_lib
