// The save block: its defaults and its stored image byte for byte, every field through the
// image and back, the played-puzzle bits, and a loaded block with fields out of range put right.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "qlsavedata.h"
#include "report_capture.h"
#include "savedata_fixtures.h"

namespace {

using Bytes = std::vector<u8>;

// The header takes the image's first four bytes: version, language, last profile and one byte of
// padding. Profile 0 starts right after them.
constexpr size_t kProfile0 = 4;

// Byte offset of a profile's record in the image. Four records and the 4-byte header make 5972
// bytes, so a record is 1492 bytes long and record(2) is 4 + 2 * 1492 = 2988. The offsets the
// tests add to it count from the start of that record.
size_t record(int profile) { return kProfile0 + (size_t)QL_SAVE_PROFILE_SIZE * (size_t)profile; }

// Each byte is widened to u32 before its shift: a plain u8 would become a signed int, and a top
// byte of 0x80 or more shifted by 24 would run into the sign bit. The caller must leave four bytes
// from the offset on.
u32 be32(const Bytes& image, size_t at) {
    return (u32)image[at] << 24 | (u32)image[at + 1] << 16 | (u32)image[at + 2] << 8 | image[at + 3];
}
// The reverse of be32, top byte first: 2016 is stored as 00 00 07 E0. Negative fields are passed
// as their two's complement pattern, 0xFFFFFFFE for -2.
void putBe32(Bytes& image, size_t at, u32 v) {
    for (int i = 0; i < 4; ++i) image[at + (size_t)i] = (u8)(v >> (24 - 8 * i));
}
// The float's bit pattern, unconverted, which is what the image stores: 1200.0f gives 0x44960000.
// It also lets a test plant a NaN or an infinity, which a numeric conversion to u32 could not
// carry.
u32 bits(float f) {
    u32 b;
    memcpy(&b, &f, 4);
    return b;
}

// Compares the stored form, so floats are matched by their bits and a NaN equals the same NaN. A
// field that the conversion left out would be missing from both images and go unnoticed here; the
// random-block test compares the structures themselves for that reason.
bool sameBlock(const QLSaveData& a, const QLSaveData& b) { return savefixtures::image(a) == savefixtures::image(b); }

// The offsets are plain numbers, not taken from the structures, so a field that moves fails here
// even when writing and reading move it together and a round trip still succeeds.
TEST(SaveData, TheDefaultImageHoldsTheDefaultsAtTheirOffsets) {
    const Bytes image = savefixtures::image(savefixtures::defaultBlock("PLAYER"));
    ASSERT_EQ(5972u, image.size());
    EXPECT_EQ(2, image[0]);
    EXPECT_EQ(255, image[1]);
    EXPECT_EQ(255, image[2]);
    EXPECT_EQ(0, image[3]);
    for (int p = 0; p < 4; ++p) {
        const size_t r = record(p);
        SCOPED_TRACE(p);
        EXPECT_EQ(0, image[r]) << "not in use";
        // Seven bytes take in the terminator, so a longer name beginning with the same six letters
        // would fail.
        EXPECT_EQ(0, memcmp(&image[r + 1], "UNUSED\0", 7));
        EXPECT_EQ(1, image[r + 17]) << "right-handed";
        // Offsets 18 to 269 hold the played bits: 252 bytes of 8 bits for the ids 0 to 2015.
        EXPECT_EQ(Bytes(252, 0), Bytes(image.begin() + (long)r + 18, image.begin() + (long)r + 270)) << "nothing played";
        EXPECT_EQ(3, image[r + 270]);
        EXPECT_EQ(5, image[r + 271]);
        EXPECT_EQ(1, image[r + 272]);
        EXPECT_EQ(0, image[r + 273]);
        // The tournament: a new game, 7 passes, target 700; slot 0 open, every slot without a
        // puzzle.
        EXPECT_EQ(1, image[r + 276]);
        EXPECT_EQ(7, image[r + 286]);
        EXPECT_EQ(700u, be32(image, r + 288));
        EXPECT_EQ(0x000002BCu, be32(image, r + 288));
        for (int s = 0; s < 20; ++s) {
            // A slot is 24 bytes: type at 0, id at 4, status at 8, score at 12, target time at 16,
            // time taken at 20. Twenty slots from 296 on end at 776, where the tournament puzzle
            // in progress begins.
            const size_t slot = r + 296 + 24 * (size_t)s;
            EXPECT_EQ(0xFFFFFFFFu, be32(image, slot + 4)) << "slot " << s << " id -1";
            EXPECT_EQ(s == 0 ? 1 : 0, image[slot + 8]) << "slot " << s << " status";
        }
        // The two puzzles in progress share one layout of 224 bytes: flag, type at 4, id at 8,
        // then 210 bytes of state from 12 and padding. They lie at 776 to 999 and 1252 to 1475,
        // with the Quick Blast record between them.
        EXPECT_EQ(0, image[r + 776]) << "no tournament puzzle in progress";
        EXPECT_EQ(0, image[r + 1252]) << "no Simply Puzzle puzzle in progress";
        // Quick Blast: a new game for "PLAYER", 1200 s, all four kinds, an empty history.
        EXPECT_EQ(1, image[r + 1000]);
        EXPECT_EQ(0, memcmp(&image[r + 1001], "PLAYER\0", 7));
        EXPECT_EQ(0x44960000u, be32(image, r + 1036)) << "1200.0";
        EXPECT_EQ(15, image[r + 1040]);
        // The history is 50 scores of four bytes, and an unused entry is -1, hence 200 bytes of
        // 0xFF. ASSERT stops at the first wrong byte instead of reporting every one after it.
        for (size_t at = r + 1052; at < r + 1252; ++at) ASSERT_EQ(0xFF, image[at]) << at - r;
        // The four Fast and Fun counters, four bytes apiece, close the record at 1492.
        EXPECT_EQ(Bytes(16, 0), Bytes(image.begin() + (long)r + 1476, image.begin() + (long)r + 1492));
    }
}

TEST(SaveData, TheQuickBlastNameKeepsToItsField) {
    const std::string longName(40, 'N');
    // Left uninitialised on purpose of the checks below: what they read must have been written by
    // the defaults call.
    QLSaveProfileData p;
    QLSaveProfileDefaults(p, longName.c_str());
    // The field has 32 bytes, so a 40-letter name keeps 31 letters and the terminator. The
    // difficulty is the very next byte, 1033 in the record, where an unbounded copy would spill.
    EXPECT_EQ(std::string(31, 'N'), p.quickblastData.m_name);
    EXPECT_EQ(0, p.quickblastData.m_difficulty) << "the field after the name is untouched";
    // A null name is accepted and gives an empty one, replacing the name left by the call before.
    QLSaveProfileDefaults(p, nullptr);
    EXPECT_STREQ("", p.quickblastData.m_name);
}

TEST(SaveData, APlayedBlockRoundTripsThroughItsBigEndianImage) {
    const QLSaveData block = savefixtures::playedBlock();
    const Bytes image = savefixtures::image(block);
    // Golden bytes: the byte order of each kind of field, and each structure at its place.
    const size_t r1 = record(1);
    EXPECT_EQ(3, image[1]) << "language";
    EXPECT_EQ(2, image[2]) << "last profile";
    EXPECT_EQ(0, memcmp(&image[r1 + 1], "PLAYER2", 8));
    // Profile 1 marks puzzles 7 * 1 and 2015 - 1. The byte is id / 8 and the bit id % 8, counted
    // from the lowest: 7 is byte 0, bit 7; 2014 is 251 * 8 + 6, so byte 251, bit 6.
    EXPECT_EQ(0x80, image[r1 + 18]) << "puzzle 7: byte 0, bit 7";
    EXPECT_EQ(0x40, image[r1 + 18 + 251]) << "puzzle 2014: byte 251, bit 6";
    EXPECT_EQ(0x00000004u, be32(image, r1 + 280)) << "current slot 4";
    EXPECT_EQ(0x0578u, be32(image, r1 + 288)) << "target score 1400";
    EXPECT_EQ(0x000000FAu, be32(image, r1 + 292)) << "score 250";
    // The last slot shows that the stride holds to the end of the list. For profile 1 and slot 19
    // the fixture gives type 1 << (19 % 4) = 8, id 100 + 19 = 119 and target time 90.5 + 19 =
    // 109.5.
    const size_t slot19 = r1 + 296 + 24 * 19;
    EXPECT_EQ(8, image[slot19]) << "type of slot 19";
    EXPECT_EQ(119u, be32(image, slot19 + 4));
    EXPECT_EQ(bits(109.5f), be32(image, slot19 + 16));
    EXPECT_EQ(1u, image[r1 + 776]);
    // The fixture's type is 8 >> (1 % 4) = 4 and its id 1500 + 1.
    EXPECT_EQ(4u, be32(image, r1 + 780)) << "type of the tournament puzzle in progress";
    EXPECT_EQ(1501u, be32(image, r1 + 784));
    EXPECT_EQ(1, image[r1 + 788 + 0]);
    // The fixture's byte 209 is 209 * 7 + 1 = 1464, cut to 184 by the u8. The state ends here, and
    // offset 998 after it is padding that must be stored as 0.
    EXPECT_EQ((u8)(209 * 7 + 1), image[r1 + 788 + 209]) << "state block's last byte";
    EXPECT_EQ(0, image[r1 + 998]);
    EXPECT_EQ(0, memcmp(&image[r1 + 1001], "RUNNER 1", 9));
    EXPECT_EQ(1, image[r1 + 1033]) << "difficulty";
    EXPECT_EQ(bits(600.0f), be32(image, r1 + 1036));
    EXPECT_EQ(14, image[r1 + 1040]);
    // Profile 1 has 5 + 1 scores, 1000 to 1005, in entries 0 to 5. Entry 6 is the first unused one
    // and still holds the default -1.
    EXPECT_EQ(1000u, be32(image, r1 + 1052));
    EXPECT_EQ(0xFFFFFFFFu, be32(image, r1 + 1052 + 4 * 6));
    EXPECT_EQ(5u, be32(image, r1 + 1480));

    QLSaveData back;
    QLSaveDataFromImage(image.data(), back);
    EXPECT_TRUE(sameBlock(block, back));
    EXPECT_STREQ("PLAYER2", back.profile[1].name);
    EXPECT_EQ(1501u, back.profile[1].tournamentActivePuzzle.id);
    EXPECT_EQ(109.5f, back.profile[1].tournamentData.m_puzzleDataList[19].m_fTargetTime);
    EXPECT_FALSE(back.profile[1].sudokuOptions.rowColHighlight);
    // The sanitiser returns how many resets it made, so 0 means that every value in the played
    // block lies within its range.
    EXPECT_EQ(0, QLSaveDataSanitise(back)) << "a block our code writes needs nothing put right";
}

// Every byte of the block random, but for flags (0 or 1) and padding (0), so that a field the
// conversion forgets comes back different.
QLSaveData randomBlock(unsigned seed) {
    std::mt19937 random(seed);
    QLSaveData b;
    u8* raw = reinterpret_cast<u8*>(&b);
    // Filling the bytes directly leaves arbitrary values in the bool fields, and a bool may hold
    // just 0 or 1. The flags must therefore be assigned below before anything reads them; a new
    // bool field needs a line here too.
    for (size_t i = 0; i < sizeof b; ++i) raw[i] = (u8)random();
    // Captures the generator by reference, so flags continue the same sequence and a seed gives
    // the same block on every run.
    auto flag = [&random] { return (random() & 1) != 0; };
    b.pad0 = 0;
    for (QLSaveProfileData& p : b.profile) {
        p.bUsed = flag();
        p.sudokuOptions.rowColHighlight = flag();
        // Padding must be 0 because the test compares whole structures with memcmp and expects the
        // loaded block's padding to be 0. New padding in any of these structures has to be cleared
        // here as well.
        memset(p.pad0, 0, sizeof p.pad0);
        QLTournamentData& t = p.tournamentData;
        t.m_bNewGame = flag();
        memset(t.pad0, 0, sizeof t.pad0);
        for (QLTournamentPuzzleData& slot : t.m_puzzleDataList) {
            memset(slot.pad0, 0, sizeof slot.pad0);
            memset(slot.pad1, 0, sizeof slot.pad1);
        }
        for (SaveGameActivePuzzle* a : {&p.tournamentActivePuzzle, &p.simplypuzzleActivePuzzle}) {
            a->bActive = flag();
            memset(a->pad0, 0, sizeof a->pad0);
            memset(a->pad1, 0, sizeof a->pad1);
        }
        p.quickblastData.m_bNewGame = flag();
        memset(p.quickblastData.pad0, 0, sizeof p.quickblastData.pad0);
        memset(p.quickblastData.pad1, 0, sizeof p.quickblastData.pad1);
    }
    return b;
}

TEST(SaveData, EveryFieldComesBackThroughTheImage) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const QLSaveData block = randomBlock(seed);
        const Bytes image = savefixtures::image(block);
        QLSaveData back;
        QLSaveDataFromImage(image.data(), back);
        // Comparing memory shows a field lost in either direction, and random floats that happen
        // to be NaN still match by their bits. The second comparison checks that storing the
        // loaded block gives the same image.
        EXPECT_EQ(0, memcmp(&block, &back, sizeof block)) << seed;
        EXPECT_EQ(image, savefixtures::image(back)) << seed;
    }
}

TEST(SaveData, PlayedBitsCoverIds0To2015) {
    QLSaveProfileData p{};
    // The highest id is 251 * 8 + 7, the top bit of the last byte. One id further would land in
    // the music volume, which the last check finds still 0.
    QLSetPuzzleUsed(p, 2015, true);
    EXPECT_EQ(0x80, p.puzzlesUsed[251]);
    QLSetPuzzleUsed(p, 0, true);
    QLSetPuzzleUsed(p, 9, true);
    EXPECT_EQ(0x01, p.puzzlesUsed[0]);
    EXPECT_EQ(0x02, p.puzzlesUsed[1]);
    EXPECT_TRUE(QLIsPuzzleUsed(p, 9));
    EXPECT_FALSE(QLIsPuzzleUsed(p, 8));
    // Clearing must touch one bit: 9 is bit 1 of byte 1, and 2015 has to stay set.
    QLSetPuzzleUsed(p, 9, false);
    EXPECT_FALSE(QLIsPuzzleUsed(p, 9));
    EXPECT_TRUE(QLIsPuzzleUsed(p, 2015));
    EXPECT_EQ(0, p.musicVolume) << "the byte after the bits";
}

// A stored block with one field spoilt, and the block the checks must make of it: the played
// block with that field (or the tournament record) back at its default.
struct Hostile {
    const char* name;
    // Works on the stored bytes, since some bad values, such as a flag of 2 or a name with no
    // terminator, are to be met by the loading step itself.
    std::function<void(Bytes& image)> spoil;
    // Edits a copy of the played block. An empty function means that the spoilt field must return
    // to the value it had there.
    std::function<void(QLSaveData& expected)> fix;
};

TEST(SaveData, AHostileBlockIsPutRightFieldByField) {
    // Profile 2 differs from the defaults in many fields: its time limit is 900 s, so a limit
    // refused and reset to 1200 s can be told from one left alone.
    const size_t r = record(2);
    auto p2 = [](QLSaveData& b) -> QLSaveProfileData& { return b.profile[2]; };
    // A bad current slot, current difficulty, slot type, slot id or slot status costs the whole
    // tournament record. The highest unlocked difficulty survives that reset, and the played block
    // has it at 2, so it is put back after the defaults.
    auto resetTournament = [p2](QLSaveData& b) {
        QLTournamentDefaults(p2(b).tournamentData);
        p2(b).tournamentData.m_highestDifficultyUnlocked = 2;
    };
    const float nan = nanf("");
    const std::vector<Hostile> cases = {
        {"language 8", [](Bytes& i) { i[1] = 8; }, [](QLSaveData& b) { b.global.language = 255; }},
        {"last profile 4", [](Bytes& i) { i[2] = 4; }, [](QLSaveData& b) { b.global.lastPlayerProfile = 255; }},
        {"used flag 2", [r](Bytes& i) { i[r] = 2; }, [p2](QLSaveData& b) { p2(b).bUsed = false; }},
        {"name without end", [r](Bytes& i) { memset(&i[r + 1], 'A', 16); },
         [p2](QLSaveData& b) { snprintf(p2(b).name, 16, "%s", std::string(15, 'A').c_str()); }},
        {"handedness 2", [r](Bytes& i) { i[r + 17] = 2; }, [p2](QLSaveData& b) { p2(b).handedness = 1; }},
        {"music volume 6", [r](Bytes& i) { i[r + 270] = 6; }, [p2](QLSaveData& b) { p2(b).musicVolume = 3; }},
        {"sound volume 255", [r](Bytes& i) { i[r + 271] = 255; }, [p2](QLSaveData& b) { p2(b).soundVolume = 5; }},
        {"highlight flag 9", [r](Bytes& i) { i[r + 272] = 9; },
         [p2](QLSaveData& b) { p2(b).sudokuOptions.rowColHighlight = true; }},
        {"tournament flag 3", [r](Bytes& i) { i[r + 276] = 3; }, [p2](QLSaveData& b) { p2(b).tournamentData.m_bNewGame = true; }},
        {"tournament slot 20", [r](Bytes& i) { putBe32(i, r + 280, 20); }, resetTournament},
        {"tournament slot -1", [r](Bytes& i) { putBe32(i, r + 280, 0xFFFFFFFFu); }, resetTournament},
        {"tournament difficulty 3", [r](Bytes& i) { i[r + 284] = 3; }, resetTournament},
        {"highest difficulty 5", [r](Bytes& i) { i[r + 285] = 5; },
         [p2](QLSaveData& b) { p2(b).tournamentData.m_highestDifficultyUnlocked = 0; }},
        {"slot type 3", [r](Bytes& i) { i[r + 296 + 24 * 7] = 3; }, resetTournament},
        {"slot id 2016", [r](Bytes& i) { putBe32(i, r + 296 + 24 * 19 + 4, 2016); }, resetTournament},
        {"slot id -2", [r](Bytes& i) { putBe32(i, r + 296 + 4, 0xFFFFFFFEu); }, resetTournament},
        {"slot status 6", [r](Bytes& i) { i[r + 296 + 8] = 6; }, resetTournament},
        {"puzzle in progress of kind 16", [r](Bytes& i) { putBe32(i, r + 780, 16); },
         [p2](QLSaveData& b) {
             // The puzzle is dropped by clearing its flag alone. The bad type stays in the block,
             // so the expected image must carry 16 as well.
             p2(b).tournamentActivePuzzle.bActive = false;
             p2(b).tournamentActivePuzzle.type = 16;
         }},
        {"puzzle in progress with id 2016", [r](Bytes& i) { putBe32(i, r + 1256 + 4, 2016); },
         [p2](QLSaveData& b) {
             // As with the type above, the id remains 2016 behind a cleared flag.
             p2(b).simplypuzzleActivePuzzle.bActive = false;
             p2(b).simplypuzzleActivePuzzle.id = 2016;
         }},
        {"Quick Blast name without end", [r](Bytes& i) { memset(&i[r + 1001], 'B', 32); },
         [p2](QLSaveData& b) { snprintf(p2(b).quickblastData.m_name, 32, "%s", std::string(31, 'B').c_str()); }},
        {"Quick Blast difficulty 3", [r](Bytes& i) { i[r + 1033] = 3; }, [p2](QLSaveData& b) { p2(b).quickblastData.m_difficulty = 0; }},
        {"Quick Blast difficulty -1", [r](Bytes& i) { i[r + 1033] = 0xFF; },
         [p2](QLSaveData& b) { p2(b).quickblastData.m_difficulty = 0; }},
        {"time limit 1000 s", [r](Bytes& i) { putBe32(i, r + 1036, bits(1000.0f)); },
         [p2](QLSaveData& b) { p2(b).quickblastData.m_fTimeLimit = 1200.0f; }},
        {"time limit 2100 s", [r](Bytes& i) { putBe32(i, r + 1036, bits(2100.0f)); },
         [p2](QLSaveData& b) { p2(b).quickblastData.m_fTimeLimit = 1200.0f; }},
        {"time limit not a number", [r, nan](Bytes& i) { putBe32(i, r + 1036, bits(nan)); },
         [p2](QLSaveData& b) { p2(b).quickblastData.m_fTimeLimit = 1200.0f; }},
        {"puzzle mask 0", [r](Bytes& i) { i[r + 1040] = 0; }, [p2](QLSaveData& b) { p2(b).quickblastData.m_puzzles = 15; }},
        {"puzzle mask 16", [r](Bytes& i) { i[r + 1040] = 16; }, [p2](QLSaveData& b) { p2(b).quickblastData.m_puzzles = 15; }},
        {"stat offset -1", [r](Bytes& i) { putBe32(i, r + 1048, 0xFFFFFFFFu); },
         [p2](QLSaveData& b) { p2(b).quickblastData.m_statOffset = 0; }},
        {"stat offset near the largest int", [r](Bytes& i) { putBe32(i, r + 1048, 0x7FFFFFF0u); },
         [p2](QLSaveData& b) { p2(b).quickblastData.m_statOffset = 0; }},
        {"version 113", [](Bytes& i) { i[0] = 113; }, [](QLSaveData&) {}},
        {"tournament unlocked levels 150", [r](Bytes& i) { i[r + 273] = 150; }, [](QLSaveData&) {}},
        {"tournament passes 9", [r](Bytes& i) { i[r + 286] = 9; },
         [p2](QLSaveData& b) { p2(b).tournamentData.m_numPasses = 3; }},  // the pro grant
        {"tournament passes used -1", [r](Bytes& i) { i[r + 287] = 0xFF; },
         [p2](QLSaveData& b) { p2(b).tournamentData.m_numPassesUsed = 3; }},  // slots 3, 9 and 15 passed
        {"tournament target score -5", [r](Bytes& i) { putBe32(i, r + 288, 0xFFFFFFFBu); },
         [p2](QLSaveData& b) { p2(b).tournamentData.m_targetScore = 700; }},
        {"slot score 1001", [r](Bytes& i) { putBe32(i, r + 296 + 24 * 4 + 12, 1001); },
         [p2](QLSaveData& b) { p2(b).tournamentData.m_puzzleDataList[4].m_score = 0; }},
        {"slot target time not a number", [r, nan](Bytes& i) { putBe32(i, r + 296 + 24 * 5 + 16, bits(nan)); },
         [p2](QLSaveData& b) { p2(b).tournamentData.m_puzzleDataList[5].m_fTargetTime = 0.0f; }},
        {"slot target time 2701 s", [r](Bytes& i) { putBe32(i, r + 296 + 24 * 5 + 16, bits(2701.0f)); },
         [p2](QLSaveData& b) { p2(b).tournamentData.m_puzzleDataList[5].m_fTargetTime = 0.0f; }},
        {"slot time taken infinite", [r](Bytes& i) { putBe32(i, r + 296 + 24 * 6 + 20, bits(INFINITY)); },
         [p2](QLSaveData& b) { p2(b).tournamentData.m_puzzleDataList[6].m_fCompleteTime = 0.0f; }},
        {"slot time taken -1 s", [r](Bytes& i) { putBe32(i, r + 296 + 20, bits(-1.0f)); },
         [p2](QLSaveData& b) { p2(b).tournamentData.m_puzzleDataList[0].m_fCompleteTime = 0.0f; }},
        {"Quick Blast score -3", [r](Bytes& i) { putBe32(i, r + 1044, 0xFFFFFFFDu); },
         [p2](QLSaveData& b) { p2(b).quickblastData.m_currentScore = 0; }},
        {"Quick Blast history with a hole", [r](Bytes& i) { putBe32(i, r + 1052 + 4 * 3, 0xFFFFFFFFu); },
         [p2](QLSaveData& b) {
             // Profile 2 has seven scores, entries 0 to 6. A -1 at entry 3 ends the history there,
             // so 3 to 6 are cleared and the rest are -1 already.
             for (int k = 3; k < 7; ++k) p2(b).quickblastData.m_statList[k].m_score = -1;
         }},
        {"Quick Blast history entry -7", [r](Bytes& i) { putBe32(i, r + 1052 + 4 * 20, 0xFFFFFFF9u); }, [](QLSaveData&) {}},
        {"Fast and Fun puzzle -2", [r](Bytes& i) { putBe32(i, r + 1476, 0xFFFFFFFEu); },
         [p2](QLSaveData& b) { p2(b).fastandfunData.m_currentPuzzle = 0; }},
        {"Fast and Fun pro record -1", [r](Bytes& i) { putBe32(i, r + 1488, 0xFFFFFFFFu); },
         [p2](QLSaveData& b) { p2(b).fastandfunData.m_mostProPuzzlesComplete = 0; }},
    };
    const QLSaveData played = savefixtures::playedBlock();
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes image = savefixtures::image(played);
        c.spoil(image);
        // The capture must be in place before the image is loaded, because bad flag bytes are
        // reported during loading.
        ReportCapture log;
        QLSaveData loaded;
        QLSaveDataFromImage(image.data(), loaded);
        // Read between loading and sanitising, so it reflects the load alone. A flag byte other
        // than 0 or 1 is settled there, before the sanitiser can count it. The sum is 1 for either
        // kind: "used flag 2" gives 0 + 1, "language 8" gives 1 + 0. A spoilt field that caused a
        // second reset would make it 2.
        const bool flagReset = log.text().find("Save data: flag") != std::string::npos;
        EXPECT_EQ(1, QLSaveDataSanitise(loaded) + (int)flagReset);
        EXPECT_NE(std::string::npos, log.text().find("Save data: ")) << "each reset is logged";
        QLSaveData expected = played;
        c.fix(expected);
        EXPECT_TRUE(sameBlock(expected, loaded));
    }

    // Values at the ends of their ranges stand.
    QLSaveData edges = played;
    // The highest language accepted; the case above has 8 refused.
    edges.global.language = 7;
    edges.global.lastPlayerProfile = 255;
    edges.profile[0].musicVolume = 5;
    edges.profile[0].soundVolume = 0;
    edges.profile[0].quickblastData.m_fTimeLimit = 1800.0f;
    edges.profile[0].quickblastData.m_puzzles = 1;
    // An id of -1 marks a slot without a puzzle, and type 0 is accepted with it, while an id of -2
    // or a type of 3 resets the tournament.
    edges.profile[0].tournamentData.m_puzzleDataList[0].m_puzzleId = -1;
    edges.profile[0].tournamentData.m_puzzleDataList[0].m_puzzleType = 0;
    edges.profile[0].tournamentData.m_currentPuzzle = 19;
    edges.profile[1].tournamentActivePuzzle.bActive = false;
    edges.profile[1].tournamentActivePuzzle.type = 99;  // not in progress: not looked at
    edges.profile[0].tournamentData.m_numPassesUsed = 20;  // abandons take passes beyond the grant
    edges.profile[0].tournamentData.m_targetScore = 20000;
    // Slot scores may be negative; the limit is at the top, where 1001 is refused.
    edges.profile[0].tournamentData.m_puzzleDataList[1].m_score = -250;
    edges.profile[0].tournamentData.m_puzzleDataList[1].m_fTargetTime = 2700.0f;
    edges.profile[0].tournamentData.m_puzzleDataList[1].m_fCompleteTime = 359999.0f;
    // Fills all 50 entries, so the history has no -1 to end it, and shows that 0 counts as a
    // score.
    for (QLQuickBlastStat& stat : edges.profile[1].quickblastData.m_statList) stat.m_score = 0;
    edges.profile[1].fastandfunData.m_currentPuzzle = -1;
    QLSaveData loaded;
    // The temporary image lives until the end of this statement, long enough for the call that
    // reads it.
    QLSaveDataFromImage(savefixtures::image(edges).data(), loaded);
    EXPECT_EQ(0, QLSaveDataSanitise(loaded));
    EXPECT_TRUE(sameBlock(edges, loaded));
}

// What the checks hold a block to, by checks of their own: every field a mode reads within what
// the mode can use.
void ExpectUsable(const QLSaveData& b) {
    EXPECT_EQ(QL_SAVE_VERSION, b.version);
    for (const QLSaveProfileData& p : b.profile) {
        EXPECT_EQ(0, p.tournamentUnlockedLevels);
        const QLTournamentData& t = p.tournamentData;
        EXPECT_TRUE(t.m_numPasses == 3 || t.m_numPasses == 5 || t.m_numPasses == 7);
        EXPECT_TRUE(t.m_numPassesUsed >= 0 && t.m_numPassesUsed <= 20);
        EXPECT_TRUE(t.m_targetScore >= 0 && t.m_targetScore <= 20000);
        for (const QLTournamentPuzzleData& slot : t.m_puzzleDataList) {
            EXPECT_LE(slot.m_score, 1000);
            // A NaN fails both comparisons, so the range check rejects it without a test of its
            // own.
            EXPECT_TRUE(slot.m_fTargetTime >= 0.0f && slot.m_fTargetTime <= 2700.0f);
            EXPECT_TRUE(slot.m_fCompleteTime >= 0.0f && slot.m_fCompleteTime <= 359999.0f);
        }
        const QLQuickBlastData& q = p.quickblastData;
        EXPECT_GE(q.m_currentScore, 0);
        EXPECT_GE(q.m_statOffset, 0);
        // Set by the first negative entry; from then on every entry must be exactly -1. A history
        // of 1000, -1, 1005 fails at its third entry.
        bool ended = false;
        for (const QLQuickBlastStat& stat : q.m_statList) {
            if (ended) {
                EXPECT_EQ(-1, stat.m_score) << "a score after the history's end";
            }
            ended |= stat.m_score < 0;
        }
        const QLFastAndFunData& f = p.fastandfunData;
        EXPECT_GE(f.m_currentPuzzle, -1);
        EXPECT_TRUE(f.m_mostBeginnerPuzzlesComplete >= 0 && f.m_mostIntermediatePuzzlesComplete >= 0 &&
                    f.m_mostProPuzzlesComplete >= 0);
    }
}

// Blocks of random bytes, and the played block with random bytes thrown at it: once checked, a
// block is usable, and stored and loaded again it passes the checks unchanged.
TEST(SaveData, ARandomBlockLoadedAndSavedPassesTheChecksUnchangedWhenLoadedAgain) {
    // A fixed seed, so a failing round number names the same block on the next run.
    std::mt19937 random(4711);
    const Bytes played = savefixtures::image(savefixtures::playedBlock());
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Bytes image(QL_SAVE_SIZE);
        // Even rounds are random throughout, so many fields are bad at once. Odd rounds change at
        // most eight bytes of a good block, which leaves most records intact and tries single
        // faults beside valid neighbours.
        if (round % 2 == 0) {
            for (u8& byte : image) byte = (u8)random();
        } else {
            image = played;
            for (int hit = 0; hit < 8; ++hit) image[random() % QL_SAVE_SIZE] = (u8)random();
        }
        // The version is 2, so this gives 2 to 255. The sanitiser must bring a higher one back to
        // 2, which ExpectUsable checks.
        image[0] = (u8)(QL_SAVE_VERSION + random() % 254);  // a block the game takes as its own
        QLSaveData loaded;
        QLSaveDataFromImage(image.data(), loaded);
        // The count is ignored here, since it depends on the random bytes; the second pass is the
        // one that must return 0.
        QLSaveDataSanitise(loaded);
        ExpectUsable(loaded);
        QLSaveData again;
        QLSaveDataFromImage(savefixtures::image(loaded).data(), again);
        // One pass must be enough: a reset that left a value another check refuses would show up
        // as a further reset here.
        EXPECT_EQ(0, QLSaveDataSanitise(again));
        EXPECT_TRUE(sameBlock(loaded, again));
    }
}

} // namespace
