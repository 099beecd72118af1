// The save block's reader and checks on any stored image, as a load hands it to the game: the
// first 5972 bytes of the file (a shorter input is padded with zero bytes). Whatever the bytes,
// the checked block must hold only what the game can use, by checks made here independently of
// the reader's own; checking it again must change nothing, and it must come back whole through
// its image.
#include <stdint.h>
#include <string.h>

#include "fuzz_support.h"
#include "qlsavedata.h"
#include "sdk/host.h"

using quorlinfuzz::expect;

namespace {

void dropReport(const char*) {}

// Takes the flag by reference and copies out its stored byte, because a bool read directly may be
// assumed to hold 0 or 1; a stored 7 would then go unnoticed.
bool isFlag(const bool& flag) {
    u8 byte;
    memcpy(&byte, &flag, 1);
    return byte <= 1;
}

// The search stops at the field's size, so a name that fills its array without a NUL is reported
// rather than read past its end.
bool terminated(const char* text, size_t size) { return memchr(text, 0, size) != nullptr; }

// Exactly one of the four low bits may be set: 4 passes, while 0, 3 and 16 do not.
bool isTypeFlag(long type) { return type == 1 || type == 2 || type == 4 || type == 8; }

// Type and id are held to their ranges only while the puzzle is active; an inactive record may
// carry any values there.
void checkActive(const SaveGameActivePuzzle& a) {
    expect(isFlag(a.bActive), "a puzzle-in-progress flag that is neither 0 nor 1");
    if (a.bActive) expect(isTypeFlag(a.type) && a.id < 2016, "a puzzle in progress of an unknown kind or id");
}

// Both ends are included. A NaN fails every comparison, so it counts as out of range.
bool within(float value, float first, float last) { return value >= first && value <= last; }

void check(const QLSaveData& b) {
    expect(b.version <= 2, "a version the game does not know");
    expect(b.global.language < 8 || b.global.language == 255, "a language out of range");
    expect(b.global.lastPlayerProfile < 4 || b.global.lastPlayerProfile == 255, "a last profile out of range");
    for (const QLSaveProfileData& p : b.profile) {
        expect(isFlag(p.bUsed) && isFlag(p.sudokuOptions.rowColHighlight), "a profile flag that is neither 0 nor 1");
        expect(terminated(p.name, sizeof p.name), "a name without end");
        expect(p.handedness <= 1 && p.musicVolume <= 5 && p.soundVolume <= 5, "a setting out of range");
        expect(p.tournamentUnlockedLevels == 0, "tournament unlocked levels the game never writes");

        const QLTournamentData& t = p.tournamentData;
        expect(isFlag(t.m_bNewGame), "a tournament flag that is neither 0 nor 1");
        expect(t.m_currentPuzzle >= 0 && t.m_currentPuzzle < 20, "a tournament slot out of range");
        expect(t.m_currentDifficulty >= 0 && t.m_currentDifficulty <= 2, "a tournament difficulty out of range");
        expect(t.m_highestDifficultyUnlocked >= 0 && t.m_highestDifficultyUnlocked <= 2, "a highest difficulty out of range");
        expect(t.m_numPasses == 3 || t.m_numPasses == 5 || t.m_numPasses == 7, "tournament passes no difficulty grants");
        expect(t.m_numPassesUsed >= 0 && t.m_numPassesUsed <= 20, "tournament passes used out of range");
        expect(t.m_targetScore >= 0 && t.m_targetScore <= 20000, "a tournament target score out of range");
        // Slot scores are capped at 1000 but have no lower bound here, so a few large negative
        // ones could add up to less than INT32_MIN. The sum is kept in a long to catch that, which
        // needs a long wider than 32 bits.
        long total = 0;
        for (const QLTournamentPuzzleData& s : t.m_puzzleDataList) {
            // Unlike an active puzzle, a slot may also have type 0.
            expect(s.m_puzzleType == 0 || isTypeFlag(s.m_puzzleType), "a slot of an unknown kind");
            expect(s.m_puzzleId >= -1 && s.m_puzzleId < 2016, "a slot id out of range");
            expect(s.m_puzzleStatus >= 0 && s.m_puzzleStatus <= 5, "a slot status out of range");
            expect(s.m_score <= 1000, "a slot score above a puzzle's best");
            expect(within(s.m_fTargetTime, 0.0f, 2700.0f), "a slot target time out of range");
            expect(within(s.m_fCompleteTime, 0.0f, 359999.0f), "a slot time taken out of range");
            total += s.m_score;
        }
        expect(total >= INT32_MIN && total <= INT32_MAX, "slot scores whose sum is no int");
        checkActive(p.tournamentActivePuzzle);
        checkActive(p.simplypuzzleActivePuzzle);

        const QLQuickBlastData& q = p.quickblastData;
        expect(isFlag(q.m_bNewGame), "a Quick Blast flag that is neither 0 nor 1");
        expect(terminated(q.m_name, sizeof q.m_name), "a Quick Blast name without end");
        expect(q.m_difficulty >= 0 && q.m_difficulty <= 2, "a Quick Blast difficulty out of range");
        bool limit = false;
        // The limit must equal one of 300, 600 and so on up to 1800. These are exact as floats, so
        // == is reliable, and a NaN matches none.
        for (int i = 1; i <= 6; ++i) limit |= q.m_fTimeLimit == 300.0f * (float)i;
        expect(limit, "a Quick Blast time limit out of range");
        // A mask of four bits with at least one set.
        expect(q.m_puzzles >= 1 && q.m_puzzles <= 15, "a Quick Blast puzzle mask out of range");
        // Leaves room to add 50 to the offset without overflowing an int.
        expect(q.m_statOffset >= 0 && q.m_statOffset < INT32_MAX - 50, "a Quick Blast stat offset out of range");
        expect(q.m_currentScore >= 0, "a negative Quick Blast score");
        // The first negative score ends the history, and each later entry must then be exactly -1:
        // 120, 80, -1, -1 passes, but 120, -1, 80 fails.
        bool ended = false;
        for (const QLQuickBlastStat& stat : q.m_statList) {
            expect(!ended || stat.m_score == -1, "a Quick Blast score after the history's end");
            ended |= stat.m_score < 0;
        }

        const QLFastAndFunData& f = p.fastandfunData;
        // The upper bound leaves room to add 2 without overflow.
        expect(f.m_currentPuzzle >= -1 && f.m_currentPuzzle < INT32_MAX - 2, "a Fast and Fun puzzle out of range");
        expect(f.m_mostBeginnerPuzzlesComplete >= 0 && f.m_mostIntermediatePuzzlesComplete >= 0 &&
                   f.m_mostProPuzzlesComplete >= 0,
               "a negative Fast and Fun record");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sdkhost::setReportSink(dropReport);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quorlinfuzz::ArenaLeakCheck leaks;
    // Zeroed before the copy, so a 100-byte input leaves zeros from byte 100 on; anything beyond
    // the image size is ignored.
    u8 image[QL_SAVE_SIZE] = {};
    memcpy(image, data, size < sizeof image ? size : sizeof image);

    QLSaveData block;
    QLSaveDataFromImage(image, block);
    // The first result is not looked at, since any input may need repairs; only the second pass
    // has to return 0.
    QLSaveDataSanitise(block);
    check(block);
    expect(QLSaveDataSanitise(block) == 0, "a checked block needed checking again");

    u8 again[QL_SAVE_SIZE];
    QLSaveDataToImage(block, again);
    QLSaveData back;
    QLSaveDataFromImage(again, back);
    // Compares bytes, not values: floats must keep their bit pattern (0.0 and -0.0 would differ),
    // and any padding counts too.
    expect(memcmp(&block, &back, sizeof block) == 0, "a checked block did not come back whole through its image");
    return 0;
}
