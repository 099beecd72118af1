// The save block's defaults, its played-puzzle bits, its stored image and the checks a loaded
// block goes through.
#include "qlsavedata.h"

#include <stdio.h>
#include <string.h>

#include <type_traits>

#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace {

// This is four steps of kTimeLimitStep, so IsTimeLimit accepts it. A new default must also be a
// multiple of the step, or the sanitiser would report it.
constexpr float kDefaultTimeLimit = 1200.0f;
constexpr float kTimeLimitStep = 300.0f;
constexpr int kTimeLimitSteps = 6;  // 300 to 1800 seconds
// The four type flags together: 1 + 2 + 4 + 8.
constexpr s8 kAllPuzzleTypes = 15;
constexpr int kNumLanguages = 8;
constexpr int kNumDifficulties = 3;
constexpr int kNumSlotStatuses = 6;
constexpr int kMaxLevel = 5;

// The tournament: the passes granted by difficulty, the slot status of a passed puzzle, the
// longest target time a draw gives, the best score of one puzzle (and so of twenty), the default
// target score. A slot's score has no floor in the scoring (hints and errors take it below zero);
// the one here keeps the menu's sum of twenty far from overflowing.
constexpr s8 kGrantedPasses[kNumDifficulties] = {7, 5, 3};
constexpr s8 kPassedStatus = 3;
constexpr float kMaxTargetTime = 2700.0f;
constexpr int kMaxSlotScore = 1000;
constexpr int kMinSlotScore = -1000000;
constexpr int kMaxTargetScore = QL_NUM_TOURNAMENT_PUZZLES * kMaxSlotScore;
constexpr int kDefaultTargetScore = 700;
// A time of play in seconds the menus show as minutes and seconds: 99:59:59 at most.
constexpr float kMaxPlayTime = 359999.0f;
// Scores, counts and offsets of the other modes: no run comes near, and the sums and the
// numbers the menus add to them stay far from overflowing.
constexpr int kMaxCount = 100000000;

// ---- The image ---------------------------------------------------------------------------------

// Both directions walk the block with one description of where each field lies, so that the
// reader and the writer cannot disagree. Scalars of 4 bytes are stored big-endian; texts and
// bit tables as they are.
class ImageWriter {
public:
    // Clearing the image first gives struct padding, and bytes the walk does not visit, a fixed
    // value of zero, so equal blocks give equal images.
    explicit ImageWriter(u8* image) : m_image(image) { memset(image, 0, QL_SAVE_SIZE); }

    template <class T>
    void Field(const T& value, size_t at) {
        // A 2- or 8-byte member stops the build here instead of being stored in the wrong form.
        static_assert(sizeof(T) == 1 || sizeof(T) == 4);
        if constexpr (sizeof(T) == 1) {
            memcpy(m_image + at, &value, 1);
        } else {
            u32 bits;
            // The value travels as its bit pattern, so floats need no conversion: 1200.0f is
            // 0x44960000 and is stored as 44 96 00 00. The shifts give that order on a machine of
            // either endianness.
            memcpy(&bits, &value, 4);
            m_image[at] = (u8)(bits >> 24);
            m_image[at + 1] = (u8)(bits >> 16);
            m_image[at + 2] = (u8)(bits >> 8);
            m_image[at + 3] = (u8)bits;
        }
    }
    // The fallback and the name go unused here. They are in the signature because the walk
    // functions make the same call on a writer and on a reader.
    void Flag(const bool& value, size_t at, bool, const char*) { m_image[at] = value ? 1 : 0; }
    template <class T, size_t N>
    void Bytes(const T (&bytes)[N], size_t at) {
        // Elements of one byte have no byte order, which is what allows the plain copy.
        static_assert(sizeof(T) == 1);
        memcpy(m_image + at, bytes, N);
    }

private:
    u8* m_image;
};

// Offers the same calls as ImageWriter, but fills the fields. Fields arrive as non-const
// references, so reading needs a block that can be changed.
class ImageReader {
public:
    explicit ImageReader(const u8* image) : m_image(image) {}

    template <class T>
    void Field(T& value, size_t at) {
        static_assert(sizeof(T) == 1 || sizeof(T) == 4);
        if constexpr (sizeof(T) == 1) {
            memcpy(&value, m_image + at, 1);
        } else {
            // Each of the shifted bytes is widened to u32 first. A u8 would otherwise be promoted
            // to int, and a top byte of 0x80 or more shifted by 24 would run into the sign bit.
            u32 bits = (u32)m_image[at] << 24 | (u32)m_image[at + 1] << 16 | (u32)m_image[at + 2] << 8 | m_image[at + 3];
            memcpy(&value, &bits, 4);
        }
    }
    // A byte that is neither 0 nor 1 is no flag value: it becomes the flag's default.
    void Flag(bool& value, size_t at, bool fallback, const char* name) {
        u8 byte = m_image[at];
        if (byte > 1) {
            lLogFmt("Save data: flag %s at %u is %d - reset to %d\n", name, (unsigned)at, (int)byte, (int)fallback);
            value = fallback;
        } else {
            value = byte == 1;
        }
    }
    template <class T, size_t N>
    void Bytes(T (&bytes)[N], size_t at) {
        static_assert(sizeof(T) == 1);
        memcpy(bytes, m_image + at, N);
    }

private:
    const u8* m_image;
};

// Uses whatever variable named at is in scope as the base of the enclosing record. Offsets in the
// image are the offsets in memory, so moving, resizing or inserting a member changes the stored
// format.
#define QL_AT(Type, member) (at + offsetof(Type, member))

// Io is the writer or the reader, and Active is deduced as const when writing and non-const when
// reading. That lets one body serve both directions; the other walk functions work the same way.
template <class Io, class Active>
void WalkActivePuzzle(Io& io, Active& a, size_t at) {
    io.Flag(a.bActive, QL_AT(SaveGameActivePuzzle, bActive), false, "bActive");
    io.Field(a.type, QL_AT(SaveGameActivePuzzle, type));
    io.Field(a.id, QL_AT(SaveGameActivePuzzle, id));
    io.Bytes(a.data, QL_AT(SaveGameActivePuzzle, data));
}

template <class Io, class Tournament>
void WalkTournament(Io& io, Tournament& t, size_t at) {
    // The fallback is the value QLTournamentDefaults gives, so an unreadable flag leads to a new
    // game.
    io.Flag(t.m_bNewGame, QL_AT(QLTournamentData, m_bNewGame), true, "m_bNewGame");
    io.Field(t.m_currentPuzzle, QL_AT(QLTournamentData, m_currentPuzzle));
    io.Field(t.m_currentDifficulty, QL_AT(QLTournamentData, m_currentDifficulty));
    io.Field(t.m_highestDifficultyUnlocked, QL_AT(QLTournamentData, m_highestDifficultyUnlocked));
    io.Field(t.m_numPasses, QL_AT(QLTournamentData, m_numPasses));
    io.Field(t.m_numPassesUsed, QL_AT(QLTournamentData, m_numPassesUsed));
    io.Field(t.m_targetScore, QL_AT(QLTournamentData, m_targetScore));
    io.Field(t.m_currentScore, QL_AT(QLTournamentData, m_currentScore));
    // Slots lie one after another as in the array: slot 2 starts two slot sizes past the start of
    // the list.
    const size_t list = QL_AT(QLTournamentData, m_puzzleDataList);
    for (int i = 0; i < QL_NUM_TOURNAMENT_PUZZLES; ++i) {
        auto& s = t.m_puzzleDataList[i];
        const size_t slot = list + (size_t)i * sizeof(QLTournamentPuzzleData);
        io.Field(s.m_puzzleType, slot + offsetof(QLTournamentPuzzleData, m_puzzleType));
        io.Field(s.m_puzzleId, slot + offsetof(QLTournamentPuzzleData, m_puzzleId));
        io.Field(s.m_puzzleStatus, slot + offsetof(QLTournamentPuzzleData, m_puzzleStatus));
        io.Field(s.m_score, slot + offsetof(QLTournamentPuzzleData, m_score));
        io.Field(s.m_fTargetTime, slot + offsetof(QLTournamentPuzzleData, m_fTargetTime));
        io.Field(s.m_fCompleteTime, slot + offsetof(QLTournamentPuzzleData, m_fCompleteTime));
    }
}

template <class Io, class QuickBlast>
void WalkQuickBlast(Io& io, QuickBlast& q, size_t at) {
    io.Flag(q.m_bNewGame, QL_AT(QLQuickBlastData, m_bNewGame), true, "m_bNewGame");
    io.Bytes(q.m_name, QL_AT(QLQuickBlastData, m_name));
    io.Field(q.m_difficulty, QL_AT(QLQuickBlastData, m_difficulty));
    io.Field(q.m_fTimeLimit, QL_AT(QLQuickBlastData, m_fTimeLimit));
    io.Field(q.m_puzzles, QL_AT(QLQuickBlastData, m_puzzles));
    io.Field(q.m_currentScore, QL_AT(QLQuickBlastData, m_currentScore));
    io.Field(q.m_statOffset, QL_AT(QLQuickBlastData, m_statOffset));
    // Each score is stored at the very start of its entry with no member offset added, so m_score
    // must remain the first member of QLQuickBlastStat.
    const size_t list = QL_AT(QLQuickBlastData, m_statList);
    for (int i = 0; i < QL_NUM_QUICKBLAST_STATS; ++i)
        io.Field(q.m_statList[i].m_score, list + (size_t)i * sizeof(QLQuickBlastStat));
}

// Each field has its own offset, so the order of these calls does not affect the format. A new
// member has to be added here as well: otherwise it is stored as zero and comes back with the
// value of a fresh block.
template <class Io, class Profile>
void WalkProfile(Io& io, Profile& p, size_t at) {
    io.Flag(p.bUsed, QL_AT(QLSaveProfileData, bUsed), false, "bUsed");
    io.Bytes(p.name, QL_AT(QLSaveProfileData, name));
    io.Field(p.handedness, QL_AT(QLSaveProfileData, handedness));
    io.Bytes(p.puzzlesUsed, QL_AT(QLSaveProfileData, puzzlesUsed));
    io.Field(p.musicVolume, QL_AT(QLSaveProfileData, musicVolume));
    io.Field(p.soundVolume, QL_AT(QLSaveProfileData, soundVolume));
    // The offset is that of sudokuOptions itself, so rowColHighlight must stay its first member.
    io.Flag(p.sudokuOptions.rowColHighlight, QL_AT(QLSaveProfileData, sudokuOptions), true, "rowColHighlight");
    io.Field(p.tournamentUnlockedLevels, QL_AT(QLSaveProfileData, tournamentUnlockedLevels));
    WalkTournament(io, p.tournamentData, QL_AT(QLSaveProfileData, tournamentData));
    WalkActivePuzzle(io, p.tournamentActivePuzzle, QL_AT(QLSaveProfileData, tournamentActivePuzzle));
    WalkQuickBlast(io, p.quickblastData, QL_AT(QLSaveProfileData, quickblastData));
    WalkActivePuzzle(io, p.simplypuzzleActivePuzzle, QL_AT(QLSaveProfileData, simplypuzzleActivePuzzle));
    io.Field(p.fastandfunData.m_currentPuzzle, QL_AT(QLSaveProfileData, fastandfunData) + offsetof(QLFastAndFunData, m_currentPuzzle));
    io.Field(p.fastandfunData.m_mostBeginnerPuzzlesComplete,
             QL_AT(QLSaveProfileData, fastandfunData) + offsetof(QLFastAndFunData, m_mostBeginnerPuzzlesComplete));
    io.Field(p.fastandfunData.m_mostIntermediatePuzzlesComplete,
             QL_AT(QLSaveProfileData, fastandfunData) + offsetof(QLFastAndFunData, m_mostIntermediatePuzzlesComplete));
    io.Field(p.fastandfunData.m_mostProPuzzlesComplete,
             QL_AT(QLSaveProfileData, fastandfunData) + offsetof(QLFastAndFunData, m_mostProPuzzlesComplete));
}

template <class Io, class Block>
void WalkBlock(Io& io, Block& b) {
    // The block starts at offset zero of the image; the variable exists because QL_AT reads it.
    const size_t at = 0;
    io.Field(b.version, QL_AT(QLSaveData, version));
    io.Field(b.global.language, QL_AT(QLSaveData, global) + offsetof(QLSaveGlobalData, language));
    io.Field(b.global.lastPlayerProfile, QL_AT(QLSaveData, global) + offsetof(QLSaveGlobalData, lastPlayerProfile));
    for (int i = 0; i < QL_NUM_PROFILES; ++i)
        WalkProfile(io, b.profile[i], QL_AT(QLSaveData, profile) + (size_t)i * sizeof(QLSaveProfileData));
}

#undef QL_AT

// ---- Checks ------------------------------------------------------------------------------------

// Counts and logs the fields it resets; profile -1 for the global bytes.
class Sanitiser {
public:
    // The caller works out the test and passes the result as ok. A failed field is formatted for
    // the log before it is overwritten, since the old value is lost after that, and counts as one
    // reset.
    template <class T, class U>
    void Check(T& field, bool ok, U fallback, int profile, const char* name) {
        if (ok) return;
        char was[32];
        if constexpr (std::is_floating_point_v<T>) snprintf(was, sizeof was, "%g", (double)field);
        else snprintf(was, sizeof was, "%d", (int)field);
        if (profile < 0) lLogFmt("Save data: %s was %s - reset\n", name, was);
        else lLogFmt("Save data: profile %d %s was %s - reset\n", profile, name, was);
        field = (T)fallback;
        ++m_resets;
    }
    // A zero byte anywhere in the field is enough. Without one the last byte is replaced, so a
    // full 8-byte text would keep its first 7 characters.
    void Terminate(char* text, size_t size, int profile, const char* name) {
        if (memchr(text, 0, size)) return;
        lLogFmt("Save data: profile %d %s has no end - cut\n", profile, name);
        text[size - 1] = '\0';
        ++m_resets;
    }
    void Tournament(QLTournamentData& t, int profile);
    void ActivePuzzle(SaveGameActivePuzzle& a, int profile, const char* name);
    void QuickBlastHistory(QLQuickBlastData& q, int profile);

    int m_resets = 0;
};

bool InRange(int value, int first, int last) { return value >= first && value <= last; }

// Exactly one flag must be set: 4 passes, while 0 and a mix such as 3 fail.
bool IsTypeFlag(u32 type) { return type == 1 || type == 2 || type == 4 || type == 8; }

// NaN fails every comparison, so it is never within.
bool Within(float value, float first, float last) { return value >= first && value <= last; }

// Exact comparison works because the multiples of 300 up to 1800 have exact float values. 1200
// matches at step 4; 1000 and NaN match none.
bool IsTimeLimit(float seconds) {
    for (int i = 1; i <= kTimeLimitSteps; ++i)
        if (seconds == kTimeLimitStep * (float)i) return true;
    return false;
}

// The order matters. The highest difficulty is put right first because it outlives a full reset,
// and the indices are checked next because the current difficulty selects an entry of
// kGrantedPasses further down.
void Sanitiser::Tournament(QLTournamentData& t, int profile) {
    Check(t.m_highestDifficultyUnlocked, InRange(t.m_highestDifficultyUnlocked, 0, kNumDifficulties - 1), 0, profile,
          "highest tournament difficulty");
    // Slots and the difficulty index tables of the tournament: one bad value and the record as
    // a whole cannot be trusted.
    const char* bad = nullptr;
    // The variable bad keeps the name of the first failure for the log, and setting it also stops
    // the slot loop.
    if (!InRange(t.m_currentPuzzle, 0, QL_NUM_TOURNAMENT_PUZZLES - 1)) bad = "current slot";
    else if (!InRange(t.m_currentDifficulty, 0, kNumDifficulties - 1)) bad = "difficulty";
    for (int i = 0; i < QL_NUM_TOURNAMENT_PUZZLES && !bad; ++i) {
        const QLTournamentPuzzleData& s = t.m_puzzleDataList[i];
        // Type 0 and id -1 are what QLTournamentDefaults puts into an unfilled slot, so both have
        // to pass.
        if (s.m_puzzleType != 0 && !IsTypeFlag((u32)s.m_puzzleType)) bad = "slot type";
        else if (!InRange(s.m_puzzleId, -1, QL_NUM_PUZZLE_IDS - 1)) bad = "slot puzzle id";
        else if (!InRange(s.m_puzzleStatus, 0, kNumSlotStatuses - 1)) bad = "slot status";
    }
    if (bad) {
        lLogFmt("Save data: profile %d tournament %s out of range - tournament reset\n", profile, bad);
        // QLTournamentDefaults sets this field to 0 as well, so the checked value is carried
        // across and the player keeps the unlocked difficulty. However many slots are bad, the
        // reset counts once.
        const s8 highest = t.m_highestDifficultyUnlocked;
        QLTournamentDefaults(t);
        t.m_highestDifficultyUnlocked = highest;
        ++m_resets;
        return;
    }
    // Fields read as counts, scores and times: each put right on its own.
    bool granted = false;
    // A grant belonging to another difficulty is accepted here; the current difficulty only picks
    // the replacement. At difficulty 1 a stored 3 stands, and a stored 6 becomes 5.
    for (s8 passes : kGrantedPasses) granted |= t.m_numPasses == passes;
    Check(t.m_numPasses, granted, kGrantedPasses[t.m_currentDifficulty], profile, "tournament passes");
    // An abandon takes a pass even when none is left, so the passes used may exceed those granted;
    // they are the passed slots.
    int passed = 0;
    // This count serves only as the replacement. A stored 25 with four slots of status 3 becomes
    // 4, while a stored 6 is left alone even though it differs from the count.
    for (const QLTournamentPuzzleData& s : t.m_puzzleDataList) passed += s.m_puzzleStatus == kPassedStatus;
    Check(t.m_numPassesUsed, InRange(t.m_numPassesUsed, 0, QL_NUM_TOURNAMENT_PUZZLES), passed, profile,
          "tournament passes used");
    Check(t.m_targetScore, InRange(t.m_targetScore, 0, kMaxTargetScore), kDefaultTargetScore, profile,
          "tournament target score");
    for (QLTournamentPuzzleData& s : t.m_puzzleDataList) {
        // Scores below zero are legitimate, so -250 stays, while 1001 is set to 0.
        Check(s.m_score, InRange(s.m_score, kMinSlotScore, kMaxSlotScore), 0, profile, "tournament slot score");
        Check(s.m_fTargetTime, Within(s.m_fTargetTime, 0.0f, kMaxTargetTime), 0, profile, "tournament target time");
        Check(s.m_fCompleteTime, Within(s.m_fCompleteTime, 0.0f, kMaxPlayTime), 0, profile, "tournament time taken");
    }
}

// The history is read as the scores up to the first empty entry: from the first entry that is
// not a score on, every entry is empty (-1).
void Sanitiser::QuickBlastHistory(QLQuickBlastData& q, int profile) {
    // Scores of 40, 25, -1, 30 give an end of 2: the -1 is already empty, the 30 behind it is
    // emptied, and the history is reported as cut.
    int end = 0;
    while (end < QL_NUM_QUICKBLAST_STATS && InRange(q.m_statList[end].m_score, 0, kMaxCount)) ++end;
    bool cut = false;
    for (int i = end; i < QL_NUM_QUICKBLAST_STATS; ++i) {
        // Entries that are already empty do not count as a change, so a partly filled history
        // passes without a log line or a reset.
        if (q.m_statList[i].m_score == -1) continue;
        q.m_statList[i].m_score = -1;
        cut = true;
    }
    if (!cut) return;
    lLogFmt("Save data: profile %d Quick Blast history ends at entry %d - the rest emptied\n", profile, end);
    ++m_resets;
}

void Sanitiser::ActivePuzzle(SaveGameActivePuzzle& a, int profile, const char* name) {
    // An inactive record passes whatever its type and id hold. The id is compared unsigned, so a
    // stored -1 is a huge number and fails too.
    if (!a.bActive || (IsTypeFlag(a.type) && a.id < (u32)QL_NUM_PUZZLE_IDS)) return;
    lLogFmt("Save data: profile %d %s of type %u, id %u - dropped\n", profile, name, (unsigned)a.type, (unsigned)a.id);
    // Only the flag is cleared; type, id and data stay as loaded.
    a.bActive = false;
    ++m_resets;
}

} // namespace

// Fills the header fields alone; the profiles need QLSaveProfileDefaults. All three values pass
// QLSaveDataSanitise.
void QLSaveDataHeaderDefaults(QLSaveData& block) {
    block.version = QL_SAVE_VERSION;
    block.global.language = QL_SAVE_NONE;
    block.global.lastPlayerProfile = QL_SAVE_NONE;
}

// The 7 passes and the target of 700 equal kGrantedPasses[0] and kDefaultTargetScore, so a fresh
// record passes the sanitiser. Change them together.
void QLTournamentDefaults(QLTournamentData& t) {
    t.m_bNewGame = true;
    t.m_currentPuzzle = 0;
    t.m_currentDifficulty = 0;
    t.m_highestDifficultyUnlocked = 0;
    t.m_numPasses = 7;
    t.m_numPassesUsed = 0;
    t.m_targetScore = 700;
    t.m_currentScore = 0;
    for (int i = 0; i < QL_NUM_TOURNAMENT_PUZZLES; ++i) {
        QLTournamentPuzzleData& s = t.m_puzzleDataList[i];
        s.m_puzzleType = 0;
        s.m_puzzleId = -1;
        // The first slot, the one m_currentPuzzle points at, starts with status 1 and the rest
        // with 0.
        s.m_puzzleStatus = i == 0 ? 1 : 0;
        s.m_score = 0;
        s.m_fTargetTime = 0.0f;
        s.m_fCompleteTime = 0.0f;
    }
}

// The assignment clears the whole profile, used-puzzle bits included, and the lines below set the
// defaults. Since it runs before quickBlastName is read, that pointer must not refer to text
// inside p.
void QLSaveProfileDefaults(QLSaveProfileData& p, const char* quickBlastName) {
    p = QLSaveProfileData{};
    p.bUsed = false;
    snprintf(p.name, sizeof p.name, "%s", "UNUSED");
    p.handedness = 1;
    p.musicVolume = 3;
    p.soundVolume = 5;
    p.sudokuOptions.rowColHighlight = true;
    p.tournamentUnlockedLevels = 0;
    p.tournamentActivePuzzle.bActive = false;
    p.simplypuzzleActivePuzzle.bActive = false;
    QLTournamentDefaults(p.tournamentData);

    QLQuickBlastData& q = p.quickblastData;
    q.m_bNewGame = true;
    // The name comes from the disc's texts: only what the field holds is kept.
    snprintf(q.m_name, sizeof q.m_name, "%s", quickBlastName ? quickBlastName : "");
    q.m_difficulty = 0;
    q.m_fTimeLimit = kDefaultTimeLimit;
    q.m_currentScore = 0;
    q.m_puzzles = kAllPuzzleTypes;
    q.m_statOffset = 0;
    // Zero would count as a real score in the history, so empty entries need -1.
    for (QLQuickBlastStat& s : q.m_statList) s.m_score = -1;

    p.fastandfunData = QLFastAndFunData{};
}

bool QLIsPuzzleUsed(const QLSaveProfileData& profile, int id) {
    lAssertReport(id >= 0 && id < QL_NUM_PUZZLE_IDS, "QLIsPuzzleUsed", "qlsavedata", __LINE__,
                  "id >= 0 && id < QL_NUM_PUZZLE_IDS");
    // Eight ids share a byte, lowest bit first: id 19 is byte 2, bit 3. QLSetPuzzleUsed uses the
    // same split, and the two must agree.
    return (profile.puzzlesUsed[id >> 3] >> (id & 7) & 1) != 0;
}

void QLSetPuzzleUsed(QLSaveProfileData& profile, int id, bool used) {
    lAssertReport(id >= 0 && id < QL_NUM_PUZZLE_IDS, "QLSetPuzzleUsed", "qlsavedata", __LINE__,
                  "id >= 0 && id < QL_NUM_PUZZLE_IDS");
    // For id 19 the mask is 0x08. Clearing it ands the byte with 0xF7, which leaves the other
    // seven ids untouched.
    const u8 bit = (u8)(1u << (id & 7));
    if (used) profile.puzzlesUsed[id >> 3] |= bit;
    else profile.puzzlesUsed[id >> 3] &= (u8)~bit;
}

// The image must have room for QL_SAVE_SIZE bytes, since the writer clears that many before
// storing anything.
void QLSaveDataToImage(const QLSaveData& block, u8* image) {
    ImageWriter writer(image);
    WalkBlock(writer, block);
}

void QLSaveDataFromImage(const u8* image, QLSaveData& block) {
    // The old contents are dropped, so members outside the walk do not keep values from an earlier
    // load. Flags are the only fields checked while reading; ranges and text ends are left to
    // QLSaveDataSanitise.
    block = QLSaveData{};
    ImageReader reader(image);
    WalkBlock(reader, block);
}

// Repairs the block in place and returns the number of resets, 0 when nothing had to change. Flags
// that ImageReader replaced while loading are logged there and are not part of this number.
int QLSaveDataSanitise(QLSaveData& block) {
    Sanitiser s;
    // A version this game does not know is read as its own, and written back as its own.
    s.Check(block.version, block.version <= QL_SAVE_VERSION, QL_SAVE_VERSION, -1, "version");
    QLSaveGlobalData& g = block.global;
    // QL_SAVE_NONE is accepted beside the valid range because QLSaveDataHeaderDefaults stores it
    // in both of these fields.
    s.Check(g.language, g.language < kNumLanguages || g.language == QL_SAVE_NONE, QL_SAVE_NONE, -1, "language");
    s.Check(g.lastPlayerProfile, g.lastPlayerProfile < QL_NUM_PROFILES || g.lastPlayerProfile == QL_SAVE_NONE,
            QL_SAVE_NONE, -1, "last profile");
    // Profiles are checked whether or not bUsed is set.
    for (int i = 0; i < QL_NUM_PROFILES; ++i) {
        QLSaveProfileData& p = block.profile[i];
        s.Terminate(p.name, sizeof p.name, i, "name");
        // The fallbacks for handedness, music and sound repeat the values of
        // QLSaveProfileDefaults, and the two places have to be changed together.
        s.Check(p.handedness, p.handedness <= 1, 1, i, "handedness");
        s.Check(p.musicVolume, p.musicVolume <= kMaxLevel, 3, i, "music volume");
        s.Check(p.soundVolume, p.soundVolume <= kMaxLevel, 5, i, "sound volume");
        s.Check(p.tournamentUnlockedLevels, p.tournamentUnlockedLevels == 0, 0, i, "tournament unlocked levels");

        QLQuickBlastData& q = p.quickblastData;
        s.Terminate(q.m_name, sizeof q.m_name, i, "Quick Blast name");
        s.Check(q.m_difficulty, InRange(q.m_difficulty, 0, kNumDifficulties - 1), 0, i, "Quick Blast difficulty");
        s.Check(q.m_fTimeLimit, IsTimeLimit(q.m_fTimeLimit), kDefaultTimeLimit, i, "Quick Blast time limit");
        // The mask needs at least one type: 9 stands for flags 8 and 1 and passes, while 0 and 16
        // become 15.
        s.Check(q.m_puzzles, InRange(q.m_puzzles, 1, kAllPuzzleTypes), kAllPuzzleTypes, i, "Quick Blast puzzle mask");
        s.Check(q.m_statOffset, InRange(q.m_statOffset, 0, kMaxCount), 0, i, "Quick Blast stat offset");
        s.Check(q.m_currentScore, InRange(q.m_currentScore, 0, kMaxCount), 0, i, "Quick Blast score");
        s.QuickBlastHistory(q, i);

        s.Tournament(p.tournamentData, i);
        s.ActivePuzzle(p.tournamentActivePuzzle, i, "tournament puzzle in progress");
        s.ActivePuzzle(p.simplypuzzleActivePuzzle, i, "Simply Puzzle puzzle in progress");

        QLFastAndFunData& f = p.fastandfunData;
        // The current puzzle may be -1, unlike the three records below, whose lowest value is 0.
        s.Check(f.m_currentPuzzle, InRange(f.m_currentPuzzle, -1, kMaxCount), 0, i, "Fast and Fun puzzle");
        s.Check(f.m_mostBeginnerPuzzlesComplete, InRange(f.m_mostBeginnerPuzzlesComplete, 0, kMaxCount), 0, i,
                "Fast and Fun beginner record");
        s.Check(f.m_mostIntermediatePuzzlesComplete, InRange(f.m_mostIntermediatePuzzlesComplete, 0, kMaxCount), 0, i,
                "Fast and Fun intermediate record");
        s.Check(f.m_mostProPuzzlesComplete, InRange(f.m_mostProPuzzlesComplete, 0, kMaxCount), 0, i,
                "Fast and Fun pro record");
    }
    return s.m_resets;
}
