// The scenario runner's own tests: the save's fields read where the game's writer puts them, a
// component found by its text in a layout dump, and a broken golden or save field failing its
// scenario with a message that says what and where.
#include <gtest/gtest.h>

#include <string.h>

#include <fstream>
#include <sstream>

#include <string>
#include <vector>

#include "golden.h"
#include "qlsavedata.h"
#include "runner.h"
#include "save_fields.h"
#include "settings_for_tests.h"
#include "temp_dir.h"

namespace {

// A block written by the game's own writer, with a value in every kind of field.
std::vector<unsigned char> writtenBlock() {
    // The block outlives each call and two tests call this function, so the reset on the next line
    // is needed or values from an earlier call would stay in it.
    static QLSaveData block;
    block = QLSaveData{};
    block.version = 2;
    block.global.language = 6;
    QLSaveProfileData& p = block.profile[1];
    p.bUsed = true;
    strcpy(p.name, "ZUMBRELK");
    p.musicVolume = 4;
    p.tournamentData.m_numPassesUsed = 3;
    // Stored as 0xfffffff4: a reader that took the score as unsigned would print 4294967284
    // instead of -12.
    p.tournamentData.m_currentScore = -12;
    // Slot 19 is the last of the 20, where a wrong stride shows most: this id lies at byte 4 +
    // 1492 + 276 + 20 + 19 * 24 + 4 = 2252 of the image.
    p.tournamentData.m_puzzleDataList[19].m_puzzleId = 1644;
    // 81.5 has an exact binary form, so its decimal text can be compared without rounding.
    p.tournamentData.m_puzzleDataList[2].m_fCompleteTime = 81.5f;
    // The top bit is set, so a signed reading would print a negative number instead of 2147483649.
    p.tournamentActivePuzzle.type = 0x80000001u;
    strcpy(p.quickblastData.m_name, "RUN ONE");
    p.quickblastData.m_statList[49].m_score = 700;
    // The last of the 210 data bytes, and above 127: it must come back as 254, not as -2.
    p.simplypuzzleActivePuzzle.data[209] = 0xfe;
    p.fastandfunData.m_mostProPuzzlesComplete = 15;
    std::vector<unsigned char> image(QL_SAVE_SIZE);
    QLSaveDataToImage(block, image.data());
    return image;
}

// Writes with the game's code and reads with the path reader, so the two agree only if offsets,
// strides, signs and byte order all match. The profile[3] case reads the very last field, which
// ends at byte 4 + 4 * 1492 = 5972. The profile[0] and profile[3] cases show that values set in
// profile 1 do not spill into its neighbours.
TEST(SaveFields, EachKindOfFieldReadsWhereTheGameWroteIt) {
    const std::vector<unsigned char> image = writtenBlock();
    const struct {
        const char* path;
        const char* value;
    } cases[] = {
        {"version", "2"},
        {"global.language", "6"},
        {"profile[1].bUsed", "1"},
        {"profile[0].bUsed", "0"},
        {"profile[1].name", "ZUMBRELK"},
        {"profile[1].musicVolume", "4"},
        {"profile[1].tournamentData.m_numPassesUsed", "3"},
        {"profile[1].tournamentData.m_currentScore", "-12"},
        {"profile[1].tournamentData.m_puzzleDataList[19].m_puzzleId", "1644"},
        {"profile[1].tournamentData.m_puzzleDataList[2].m_fCompleteTime", "81.5"},
        {"profile[1].tournamentActivePuzzle.type", "2147483649"},
        {"profile[1].quickblastData.m_name", "RUN ONE"},
        {"profile[1].quickblastData.m_statList[49].m_score", "700"},
        {"profile[1].simplypuzzleActivePuzzle.data[209]", "254"},
        {"profile[1].fastandfunData.m_mostProPuzzlesComplete", "15"},
        {"profile[3].fastandfunData.m_mostProPuzzlesComplete", "0"},
    };
    for (const auto& c : cases) {
        std::string value, error;
        // A failed lookup does not end the test, so the remaining paths are still tried.
        EXPECT_TRUE(e2e::saveField(image, c.path, &value, &error)) << c.path << ": " << error;
        EXPECT_EQ(c.value, value) << c.path;
    }
}

// Reasons are matched as fragments, so the message around them may be reworded but these words
// must stay. The path ending in nam shows that a member's name has to match whole, not by its
// beginning; the empty path counts as one member with an empty name.
TEST(SaveFields, APathThatNamesNoFieldOrABlockTooShortIsRefusedWithItsReason) {
    const std::vector<unsigned char> image = writtenBlock();
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"profile[4].name", "below 4"},
        {"profile.name", "wants an index"},
        {"profile[0].nam", "no member nam"},
        {"profile[0].tournamentData", "a structure"},
        {"profile[0].name.first", "has no members"},
        {"version[0]", "is no array"},
        {"profile[x].name", "bad index"},
        {"", "no member"},
    };
    for (const auto& c : cases) {
        std::string value, error;
        EXPECT_FALSE(e2e::saveField(image, c.path, &value, &error)) << c.path;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << c.path << ": " << error;
    }
    std::string value, error;
    // Cuts the image at byte 4480, exactly where profile 3 starts, so even its first one-byte
    // field is out of reach; one byte more would make the lookup succeed.
    const std::vector<unsigned char> cut(image.begin(), image.begin() + 1492 * 3 + 4);
    EXPECT_FALSE(e2e::saveField(cut, "profile[3].bUsed", &value, &error));
    EXPECT_NE(std::string::npos, error.find("too short")) << error;
}

// Boxes are given as x, y, width and height and the answer is their centre: 300 100 40 20 gives
// 300 + 40 / 2 = 320 and 100 + 20 / 2 = 110. That button's ids are 7,5, so an id counts wherever
// it stands in the list.
TEST(LayoutDump, ATextIsFoundAmongTheEnabledComponentsOfTheLastFrameUpToTheOneAsked) {
    const std::string dump =
        "frame 10\n"
        "screen 1 menu main_menu\n"
        "button 100 200 40 20 enabled=1 visible=1 ids=5 \"Old\"\n"
        "frame 12\n"
        "screen 1 menu main_menu\n"
        "button 100 100 40 20 enabled=0 visible=1 ids=5 \"Play\"\n"
        "button 300 100 40 20 enabled=1 visible=1 ids=7,5 \"Play\"\n"
        "button 300 300 60 20 enabled=1 visible=1 ids=5 \"Play\"\n"
        "text 0 0 640 20 enabled=1 visible=1 ids=9 \"Title\"\n"
        "frame 14\n"
        "button 0 0 10 10 enabled=1 visible=1 ids=5 \"Later\"\n";
    int x = 0, y = 0;
    std::string error;
    ASSERT_TRUE(e2e::findText(dump, 12, 5, 0, &x, &y, &error)) << error;
    EXPECT_EQ(320, x) << "the disabled one is passed over";
    EXPECT_EQ(110, y);
    // Frame 13 has no entry, so frame 12 answers for it, and index 1 picks its second enabled
    // match; frame 14 must not be looked at.
    ASSERT_TRUE(e2e::findText(dump, 13, 5, 1, &x, &y, &error)) << error;
    EXPECT_EQ(330, x);
    EXPECT_EQ(310, y);
    ASSERT_TRUE(e2e::findText(dump, 11, 5, 0, &x, &y, &error)) << error;
    EXPECT_EQ(120, x) << "frame 10 is the last up to 11";
    EXPECT_EQ(210, y);
    // Three buttons of frame 12 carry id 5 but one is disabled, so the indices end at 1 and 2 is
    // refused.
    EXPECT_FALSE(e2e::findText(dump, 12, 5, 2, &x, &y, &error));
    EXPECT_FALSE(e2e::findText(dump, 12, 8, 0, &x, &y, &error));
    EXPECT_NE(std::string::npos, error.find("no enabled component labelled 8")) << error;
    // The dump starts at frame 10, so nothing is at or before 9.
    EXPECT_FALSE(e2e::findText(dump, 9, 5, 0, &x, &y, &error));
    EXPECT_NE(std::string::npos, error.find("no frame")) << error;
}

// True when a single failure contains all the parts, in whatever order; parts spread over several
// failures do not count.
bool has(const std::vector<std::string>& failures, const std::vector<std::string>& parts) {
    for (const std::string& f : failures) {
        bool all = true;
        for (const std::string& p : parts) all = all && f.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// The strap screen left with A, then the logo image: a save of the defaults is written by then.
const char* const kPastTheStrap = "press A\nwait 100\nrelease A\nwait 60\n";

TEST(Runner, ABrokenGoldenOrSaveFieldFailsItsScenarioSayingWhatAndWhere) {
    TempDir dir;
    ASSERT_EQ(0, system(("mkdir -p " + dir / "golden/e2e").c_str()));
    // A golden picture that is not what the game shows: white all over.
    golden::Image white;
    white.width = 640;
    white.height = 480;
    white.rgba.assign(640u * 480u * 4u, 255);
    ASSERT_TRUE(golden::writePng(dir / "golden/e2e/broken.png", white));

    const std::string scenario = std::string(kPastTheStrap) +
                                 "checkpoint broken\n"
                                 "expect-save version 2\n"
                                 "expect-save global.language 99\n"
                                 "expect-save profile[0].nme 1\n"
                                 "expect-log Start-up 28: main loop\n"
                                 "expect-log Start-up 1:\n"
                                 "expect-log no such line\n";
    const e2e::Outcome outcome = e2e::runScenario(scenario, "selftest.txt", dir.path(), settingsIn(dir, dir / "golden"));
    const std::string all = joined(outcome.failures);
    EXPECT_EQ(5u, outcome.failures.size()) << all;
    EXPECT_TRUE(has(outcome.failures, {"selftest.txt:5:", "checkpoint broken", "pixels differ", ".actual.png", ".diff.png"})) << all;
    // The save of the defaults holds 255 in this byte, printed unsigned.
    EXPECT_TRUE(has(outcome.failures, {"selftest.txt:7:", "global.language", "holds \"255\", expected \"99\""})) << all;
    EXPECT_TRUE(has(outcome.failures, {"selftest.txt:8:", "no member nme"})) << all;
    EXPECT_TRUE(has(outcome.failures, {"selftest.txt:10:", "\"Start-up 1:\" after the lines expected before it"})) << all;
    EXPECT_TRUE(has(outcome.failures, {"selftest.txt:11:", "does not show \"no such line\""})) << all;
}

// Checkpoints kept rather than compared: each one's frame from the scenario's disc and from the
// other discs, the same frame of the same steps, and no other frame dumped.
TEST(Runner, ACheckpointIsShotOnEveryDiscAndOnlyItsFrameIsDumped) {
    TempDir dir;
    e2e::Settings settings = settingsIn(dir, dir / "no_goldens");
    // No golden is written for this test, so comparing would fail both checkpoints.
    settings.compareGoldens = false;
    // The same disc a second time, so that both pictures of a checkpoint must be identical to the
    // byte.
    settings.alsoOn = {QUORLIN_SAMPLE_DISC};
    const std::string scenario = std::string(kPastTheStrap) + "checkpoint strap\nwait 30\ncheckpoint later\nwait 10\n";
    const e2e::Outcome outcome = e2e::runScenario(scenario, "shots.txt", dir.path(), settings);
    ASSERT_TRUE(outcome.passed()) << joined(outcome.failures);
    // Asserted because the lines below index both checkpoints.
    ASSERT_EQ(2u, outcome.checkpoints.size());
    const e2e::Shot& strap = outcome.checkpoints[0];
    EXPECT_EQ("strap", strap.name);
    EXPECT_EQ("shots.txt:5", strap.where);
    // Frames count from 0 and only the waits take time: 100 + 60 frames end on frame 159, and 30
    // more on frame 189.
    EXPECT_EQ(159, strap.frame);
    EXPECT_EQ(189, outcome.checkpoints[1].frame);
    for (const e2e::Shot& shot : outcome.checkpoints) {
        // One picture for the scenario's disc and one for the single entry of alsoOn.
        ASSERT_EQ(2u, shot.pictures.size()) << shot.name;
        std::ifstream a(shot.pictures[0], std::ios::binary), b(shot.pictures[1], std::ios::binary);
        std::stringstream first, second;
        first << a.rdbuf();
        second << b.rdbuf();
        // Two files that could not be opened would compare as equal, so the first must have
        // content.
        EXPECT_FALSE(first.str().empty()) << shot.pictures[0];
        // Compared inside EXPECT_TRUE so that a mismatch does not print the raw PNG bytes.
        EXPECT_TRUE(first.str() == second.str()) << shot.name << ": the same steps show the same frame";
    }
    std::string dumped;
    // The scenario has no restart, so its only run is the first; ls sorts by name, and the
    // zero-padded numbers make that the frame order.
    const std::string list = "ls " + outcome.framesDirs[0];
    if (FILE* ls = popen(list.c_str(), "r")) {
        char line[256];
        while (fgets(line, sizeof line, ls)) dumped += line;
        pclose(ls);
    }
    // The run goes on for 10 frames after the last checkpoint, and none of those may appear here.
    // If ls could not be started the list is empty and this fails too.
    EXPECT_EQ("frame_000159.png\nframe_000189.png\n", dumped);
}

// The layers are recorded by a name's first use and compared at its later ones: the profile
// screen's again after its help came and went, then the help screen's, which differ.
TEST(Runner, LayersThatDifferFromTheOnesRecordedUnderTheirNameFailShowingBoth) {
    TempDir dir;
    const std::string scenario =
        "script tournament_boot.txt\n"
        "wait 20\n"
        "expect-layers front\n"
        "click 575 438\n"
        "wait 40\n"
        "click 64 438\n"
        "wait 40\n"
        "expect-layers front\n"
        "click 575 438\n"
        "wait 40\n"
        "expect-layers front\n";
    const e2e::Outcome outcome = e2e::runScenario(scenario, "layers.txt", dir.path(), settingsIn(dir, dir.path()));
    const std::string all = joined(outcome.failures);
    EXPECT_EQ(1u, outcome.failures.size()) << all;
    EXPECT_TRUE(has(outcome.failures, {"layers.txt:11:", "expect-layers front", "layer 1 main help_menu",
                                       "where layers.txt:3 saw", "layer 1 main profile_menu"}))
        << all;
}

// All three bad lines have to be reported together, so reading goes on after the first error, and
// a missing script file is found while reading, not when its step would be played. Each run adds
// one log, so an empty list proves that none was started.
TEST(Runner, AStepItCannotReadStopsTheScenarioBeforeAnyRun) {
    TempDir dir;
    const e2e::Outcome outcome =
        e2e::runScenario("wait 10\nclick 10\njump 3\nscript no_such_file.txt\n", "bad.txt", dir.path(), settingsIn(dir, dir.path()));
    EXPECT_TRUE(has(outcome.failures, {"bad.txt:2:", "click X Y"})) << joined(outcome.failures);
    EXPECT_TRUE(has(outcome.failures, {"bad.txt:3:", "unknown step"})) << joined(outcome.failures);
    EXPECT_TRUE(has(outcome.failures, {"bad.txt:4:", "no_such_file.txt"})) << joined(outcome.failures);
    EXPECT_TRUE(outcome.logs.empty()) << "nothing was run";
}

} // namespace
