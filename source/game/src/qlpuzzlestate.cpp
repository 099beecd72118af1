// The puzzles' shared state-block tail, its byte order, and the Tournament countdown.
#include "qlpuzzlestate.h"

#include <math.h>
#include <string.h>

#include "qlgametypes.h"
#include "qlprofile.h"
#include "qlsound.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

namespace {

// The countdown beats through the last this many seconds.
constexpr float kCountdownWindow = 30.0f;

} // namespace

// Sends the high byte first by shifting, so the stream does not depend on the host's byte order:
// 0x01020304 goes out as 01 02 03 04. QLStateReader::U32 puts the bytes together in the same
// order.
void QLStateWriter::U32(u32 value) {
    const u8 bytes[4] = {(u8)(value >> 24), (u8)(value >> 16), (u8)(value >> 8), (u8)value};
    m_stream.Write(bytes, sizeof bytes);
}

// Stores the float's bit pattern, copied with memcpy because reading it through a cast pointer
// would break the aliasing rules. 1.0f has the bits 0x3F800000 and goes out as 3F 80 00 00.
void QLStateWriter::F32(float value) {
    u32 bits;
    memcpy(&bits, &value, sizeof bits);
    U32(bits);
}

u8 QLStateReader::U8() {
    // Starts at zero so that the result is defined even if the read stores nothing; U32 clears its
    // bytes for the same reason.
    u8 value = 0;
    m_stream.Read(&value, 1);
    return value;
}

u32 QLStateReader::U32() {
    u8 bytes[4] = {};
    m_stream.Read(bytes, sizeof bytes);
    return (u32)bytes[0] << 24 | (u32)bytes[1] << 16 | (u32)bytes[2] << 8 | bytes[3];
}

float QLStateReader::F32() {
    const u32 bits = U32();
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

// Flag i goes to byte i / 8, bit i % 8, lowest bit first, so flag 9 is bit 1 of the second byte.
// Unused bits of the last byte stay zero, which QLReadBitField insists on. The count is not
// written; the reader must know it.
void QLWriteBitField(QLStateWriter& out, const lArray<bool>& flags) {
    for (int byte = 0; byte < QLBitFieldSize(flags.Size()); ++byte) {
        u8 bits = 0;
        for (int bit = 0; bit < 8 && byte * 8 + bit < flags.Size(); ++bit)
            if (flags(byte * 8 + bit)) bits |= (u8)(1u << bit);
        out.U8(bits);
    }
}

// Consumes every byte of the field even after a bad bit, so the stream stays in step. With a count
// of 10, a second byte of 0x04 sets bit 2, which would be flag 10, and the result is false
// although the ten flags are filled in.
bool QLReadBitField(QLStateReader& in, int count, lArray<bool>& flags) {
    flags.SetSize(count);
    bool sound = true;
    for (int byte = 0; byte < QLBitFieldSize(count); ++byte) {
        const u8 bits = in.U8();
        for (int bit = 0; bit < 8; ++bit) {
            const int i = byte * 8 + bit;
            const bool set = (bits >> bit & 1) != 0;
            if (i < count) flags(i) = set;
            else if (set) sound = false;
        }
    }
    return sound;
}

int QLHintAllowance(const QLHintTables& tables, int gameMode, int row, int kind) {
    lAssert(row >= 0 && row < QL_NUM_HINT_ROWS && kind >= 0 && kind < QL_NUM_HINT_KINDS);
    if (gameMode == QL_GAMEMODE_TOURNAMENT) return tables[0][row][kind];
    if (gameMode == QL_GAMEMODE_QUICKBLAST || gameMode == QL_GAMEMODE_SIMPLYPUZZLE) return tables[1][row][kind];
    return 0;
}

void QLWriteProgress(QLStateWriter& out, const QLPuzzleProgress& progress) {
    // Cut to the byte's top rather than wrapped: 256 errors must not come back as none.
    out.U8(QLErrorsByte(progress.errors));
    out.F32(progress.time);
    for (int kind = 0; kind < QL_NUM_HINT_KINDS; ++kind) out.U8((u8)progress.hintsLeft[kind]);
}

// Takes the fields in the order QLWriteProgress puts them and checks nothing; QLProgressIsSound
// does the judging.
QLPuzzleProgress QLReadProgress(QLStateReader& in) {
    QLPuzzleProgress progress;
    progress.errors = in.U8();
    progress.time = in.F32();
    for (int kind = 0; kind < QL_NUM_HINT_KINDS; ++kind) progress.hintsLeft[kind] = in.U8();
    return progress;
}

bool QLProgressIsSound(const QLPuzzleProgress& progress, const int maxHints[QL_NUM_HINT_KINDS], const char* who,
                       int maxErrors) {
    // Written as a negated range so that a NaN clock, which fails both comparisons, is refused
    // too.
    if (!(progress.time >= 0.0f && progress.time <= QL_MAX_CLOCK_SECONDS)) {
        lLogFmt("%s: state refused: a clock of %f seconds\n", who, (double)progress.time);
        return false;
    }
    if (progress.errors > maxErrors) {
        lLogFmt("%s: state refused: %d errors, more than %d\n", who, progress.errors, maxErrors);
        return false;
    }
    for (int kind = 0; kind < QL_NUM_HINT_KINDS; ++kind) {
        if (progress.hintsLeft[kind] > maxHints[kind]) {
            lLogFmt("%s: state refused: %d hints of kind %d left of %d\n", who, progress.hintsLeft[kind], kind,
                    maxHints[kind]);
            return false;
        }
    }
    return true;
}

u8 QLErrorsByte(int errors) { return (u8)(errors < 0 ? 0 : errors > 255 ? 255 : errors); }

int QLClockDisplaySeconds(float seconds) {
    constexpr int kLongest = 99 * 3600 + 59 * 60 + 59;
    // The negated test sends NaN to 0 along with zero and negative times. The upper limit, 359999
    // seconds or 99:59:59, is applied before the cast, since converting a float too large for an
    // int is undefined.
    if (!(seconds > 0.0f)) return 0;
    return seconds >= (float)kLongest ? kLongest : (int)seconds;
}

void QLTickTargetCountdown(int gameMode, int typeFlag, float time, float delta, float& secondTimer, bool& tickTock,
                           bool& expired) {
    // The expired flag belongs to the caller and latches: once set, neither the beat nor the
    // expiry sound plays again until the caller clears it.
    if (gameMode != QL_GAMEMODE_TOURNAMENT || expired) return;
    QLProfile* profile = QLProfileManager::GetActiveProfile();
    if (!profile) return;
    const QLTournamentData* tournament = profile->GetTournamentData();
    if (tournament->m_currentPuzzle < 0 || tournament->m_currentPuzzle >= QL_NUM_TOURNAMENT_PUZZLES) return;
    const QLTournamentPuzzleData& slot = tournament->m_puzzleDataList[tournament->m_currentPuzzle];
    if (slot.m_puzzleType != typeFlag) return;

    const float remaining = slot.m_fTargetTime - time;
    if (remaining > 0.0f && remaining < kCountdownWindow) {
        if (secondTimer <= 0.0f) {
            // Adds a second instead of setting one, so an overshoot carries over: a timer at -0.02
            // becomes 0.98 and the beat does not drift with the frame rate.
            secondTimer += 1.0f;
            QLSound::PlaySoundEffect(tickTock ? QL_SFX_GAME_TIMER_TARGET_TICK : QL_SFX_GAME_TIMER_TARGET_TOCK);
            tickTock = !tickTock;
        }
        secondTimer -= delta;
    } else if (remaining <= 0.0f) {
        expired = true;
        QLSound::PlaySoundEffect(QL_SFX_GAME_TIMER_TARGET_EXPIRED);
    }
}

} // namespace Tarko_lib
