// The save block: everything the game keeps between runs, one fixed block of 5972 bytes holding
// a version byte, two global bytes and four player-profile records.
//
// In memory the block is the native structures below. In storage it is their exact memory image
// in big-endian byte order, padding included (written as zero); offsets in the image are the
// native offsets, which the static_asserts pin. The two forms meet only in QLSaveDataToImage and
// QLSaveDataFromImage, which convert field by field; no structure is ever copied to or from
// bytes.
//
// A stored block is outside input: QLSaveDataFromImage decodes any bytes, and
// QLSaveDataSanitise puts every field that later code uses as an index, a level, a flag or a
// text back inside its range.
#pragma once
#include <stddef.h>

#include "tarko/platform/ltypes.h"

// The format version written; blocks below it are replaced by the defaults when loaded, blocks
// above it are read (and written back) as this version.
constexpr u8 QL_SAVE_VERSION = 2;
constexpr int QL_NUM_PROFILES = 4;
constexpr int QL_SAVE_SIZE = 5972;
constexpr int QL_SAVE_PROFILE_SIZE = 1492;
// "none" in the global bytes.
constexpr u8 QL_SAVE_NONE = 255;
// Played-puzzle bits: one per puzzle id 0-2015.
constexpr int QL_NUM_PUZZLE_IDS = 2016;
constexpr int QL_NUM_TOURNAMENT_PUZZLES = 20;
constexpr int QL_NUM_QUICKBLAST_STATS = 50;
constexpr int QL_PUZZLE_STATE_SIZE = 210;
constexpr int QL_NAME_SIZE = 16;
constexpr int QL_QUICKBLAST_NAME_SIZE = 32;

struct QLSaveGlobalData {
    u8 language;           // game language 0-7 of the last language change; 255 none chosen yet
    u8 lastPlayerProfile;  // profile 0-3 last made active; 255 none
};

struct SaveGameSudokuOptions {
    bool rowColHighlight;
};

// One of the Tournament's twenty slots.
struct QLTournamentPuzzleData {
    s8 m_puzzleType;  // QLPuzzleTypeFlag; 0 none
    u8 pad0[3];
    s32 m_puzzleId;  // puzzle-bank id; -1 none
    s8 m_puzzleStatus;
    u8 pad1[3];
    s32 m_score;
    f32 m_fTargetTime;  // seconds
    f32 m_fCompleteTime;
};

struct QLTournamentData {
    bool m_bNewGame;  // no tournament under way
    u8 pad0[3];
    s32 m_currentPuzzle;  // slot 0-19
    s8 m_currentDifficulty;  // 0 beginner, 1 intermediate, 2 pro
    s8 m_highestDifficultyUnlocked;
    s8 m_numPasses;
    s8 m_numPassesUsed;
    s32 m_targetScore;
    s32 m_currentScore;
    QLTournamentPuzzleData m_puzzleDataList[QL_NUM_TOURNAMENT_PUZZLES];
};

// A puzzle left in progress: the puzzle's own state block with its kind and id.
struct SaveGameActivePuzzle {
    bool bActive;
    u8 pad0[3];
    u32 type;  // QLPuzzleTypeFlag
    u32 id;    // puzzle-bank id
    u8 data[QL_PUZZLE_STATE_SIZE];
    u8 pad1[2];
};

struct QLQuickBlastStat {
    s32 m_score;  // -1 empty
};

struct QLQuickBlastData {
    bool m_bNewGame;
    char m_name[QL_QUICKBLAST_NAME_SIZE];  // NUL-terminated
    s8 m_difficulty;                       // 0-2
    u8 pad0[2];
    f32 m_fTimeLimit;  // seconds
    s8 m_puzzles;      // mask of QLPuzzleTypeFlag values to deal
    u8 pad1[3];
    s32 m_currentScore;
    s32 m_statOffset;
    QLQuickBlastStat m_statList[QL_NUM_QUICKBLAST_STATS];
};

struct QLFastAndFunData {
    s32 m_currentPuzzle;
    s32 m_mostBeginnerPuzzlesComplete;
    s32 m_mostIntermediatePuzzlesComplete;
    s32 m_mostProPuzzlesComplete;
};

struct QLSaveProfileData {
    bool bUsed;
    char name[QL_NAME_SIZE];  // NUL-terminated; "UNUSED" in an empty slot
    u8 handedness;            // 0 left-handed, 1 right-handed
    u8 puzzlesUsed[QL_NUM_PUZZLE_IDS / 8];  // id n: bit n & 7 of byte n >> 3
    u8 musicVolume;  // levels 0-5
    u8 soundVolume;
    SaveGameSudokuOptions sudokuOptions;
    u8 tournamentUnlockedLevels;
    u8 pad0[2];
    QLTournamentData tournamentData;
    SaveGameActivePuzzle tournamentActivePuzzle;
    QLQuickBlastData quickblastData;
    SaveGameActivePuzzle simplypuzzleActivePuzzle;
    QLFastAndFunData fastandfunData;
};

struct QLSaveData {
    u8 version;
    QLSaveGlobalData global;
    u8 pad0;
    QLSaveProfileData profile[QL_NUM_PROFILES];
};

// The stored layout.
static_assert(sizeof(QLSaveGlobalData) == 2);
static_assert(sizeof(SaveGameSudokuOptions) == 1);
static_assert(offsetof(QLTournamentPuzzleData, m_puzzleId) == 4 && offsetof(QLTournamentPuzzleData, m_puzzleStatus) == 8);
static_assert(offsetof(QLTournamentPuzzleData, m_score) == 12 && offsetof(QLTournamentPuzzleData, m_fTargetTime) == 16);
static_assert(offsetof(QLTournamentPuzzleData, m_fCompleteTime) == 20 && sizeof(QLTournamentPuzzleData) == 24);
static_assert(offsetof(QLTournamentData, m_currentPuzzle) == 4 && offsetof(QLTournamentData, m_currentDifficulty) == 8);
static_assert(offsetof(QLTournamentData, m_highestDifficultyUnlocked) == 9 && offsetof(QLTournamentData, m_numPasses) == 10);
static_assert(offsetof(QLTournamentData, m_numPassesUsed) == 11 && offsetof(QLTournamentData, m_targetScore) == 12);
static_assert(offsetof(QLTournamentData, m_currentScore) == 16 && offsetof(QLTournamentData, m_puzzleDataList) == 20);
static_assert(sizeof(QLTournamentData) == 500);
static_assert(offsetof(SaveGameActivePuzzle, type) == 4 && offsetof(SaveGameActivePuzzle, id) == 8);
static_assert(offsetof(SaveGameActivePuzzle, data) == 12 && sizeof(SaveGameActivePuzzle) == 224);
static_assert(offsetof(QLQuickBlastData, m_name) == 1 && offsetof(QLQuickBlastData, m_difficulty) == 33);
static_assert(offsetof(QLQuickBlastData, m_fTimeLimit) == 36 && offsetof(QLQuickBlastData, m_puzzles) == 40);
static_assert(offsetof(QLQuickBlastData, m_currentScore) == 44 && offsetof(QLQuickBlastData, m_statOffset) == 48);
static_assert(offsetof(QLQuickBlastData, m_statList) == 52 && sizeof(QLQuickBlastData) == 252);
static_assert(sizeof(QLFastAndFunData) == 16);
static_assert(offsetof(QLSaveProfileData, name) == 1 && offsetof(QLSaveProfileData, handedness) == 17);
static_assert(offsetof(QLSaveProfileData, puzzlesUsed) == 18 && offsetof(QLSaveProfileData, musicVolume) == 270);
static_assert(offsetof(QLSaveProfileData, soundVolume) == 271 && offsetof(QLSaveProfileData, sudokuOptions) == 272);
static_assert(offsetof(QLSaveProfileData, tournamentUnlockedLevels) == 273);
static_assert(offsetof(QLSaveProfileData, tournamentData) == 276);
static_assert(offsetof(QLSaveProfileData, tournamentActivePuzzle) == 776);
static_assert(offsetof(QLSaveProfileData, quickblastData) == 1000);
static_assert(offsetof(QLSaveProfileData, simplypuzzleActivePuzzle) == 1252);
static_assert(offsetof(QLSaveProfileData, fastandfunData) == 1476);
static_assert(sizeof(QLSaveProfileData) == QL_SAVE_PROFILE_SIZE);
static_assert(offsetof(QLSaveData, global) == 1 && offsetof(QLSaveData, profile) == 4);
static_assert(sizeof(QLSaveData) == QL_SAVE_SIZE);

// ---- Defaults ----------------------------------------------------------------------------------

// Version 2, no language chosen, no profile last active.
void QLSaveDataHeaderDefaults(QLSaveData& block);
// The defaults of an empty profile slot, with quickBlastName (at most 31 bytes are kept) as the
// Quick Blast player name.
void QLSaveProfileDefaults(QLSaveProfileData& profile, const char* quickBlastName);
// A tournament not yet begun: twenty empty slots, the first one open, difficulty 0.
void QLTournamentDefaults(QLTournamentData& tournament);

// ---- Played puzzles ----------------------------------------------------------------------------

// id must be 0-2015 (asserted).
bool QLIsPuzzleUsed(const QLSaveProfileData& profile, int id);
void QLSetPuzzleUsed(QLSaveProfileData& profile, int id, bool used);

// ---- Storage -----------------------------------------------------------------------------------

// The stored image of the block: QL_SAVE_SIZE bytes, big-endian, padding zero.
void QLSaveDataToImage(const QLSaveData& block, u8* image);
// Decodes QL_SAVE_SIZE bytes of a stored image into block. Flag bytes other than 0 and 1 decode
// to the flag's default (logged); every other field is taken as stored and padding ignored.
void QLSaveDataFromImage(const u8* image, QLSaveData& block);
// Resets each field of a decoded block that lies outside what the game can use to its default,
// logging each: a version above QL_SAVE_VERSION (to it), the global bytes, volumes, handedness,
// the tournament's unlocked levels, the tournament record (cleared whole, keeping a valid
// highest difficulty, when its slot, difficulty or any slot's kind, id or status is out of range;
// else its passes, passes used, target score and each slot's score and times one by one), puzzles
// in progress of an unknown kind or id (made inactive), the Quick Blast settings, score, offset
// and history (emptied from its first entry that is not a score on), the Fast and Fun counts, and
// both names (terminated). A checked block passes the checks again unchanged, also after its
// image is stored and read back. Answers the number of fields reset.
int QLSaveDataSanitise(QLSaveData& block);
