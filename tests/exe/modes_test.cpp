// Fast and Fun and Head to Head end to end on the sample disc: quorlin plays the boot's script
// (tests/scripts/boot.txt) up to its profile screen or its main menu, then a mode's script, headless
// over a storage folder of the test's own. Each run must end well, pass its steps in their order,
// and leave the save as the mode should: Fast and Fun keeps its best run, Head to Head writes
// nothing at all. No script depends on the puzzles dealt: the debug key solves, and the wrong
// entries are ones no grid can take.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "qlsavedata.h"
#include "run_quorlin.h"
#include "temp_nand.h"

namespace {

// The boot's script up to (not including) the comment line that begins with `marker`.
std::string bootUntil(const std::string& marker) {
    bool found = false;
    const std::string text = scriptUntil(QUORLIN_BOOT_SCRIPT, marker, &found);
    if (!found) ADD_FAILURE() << "no line \"" << marker << "\" in " << QUORLIN_BOOT_SCRIPT;
    return text;
}

// The boot's part, then the mode's scripts, then `more`, as one script file in the storage's
// folder.
std::string script(const TempNand& nand, const std::string& marker, const std::vector<const char*>& parts,
                   const std::string& more = "") {
    const std::string path = nand.root() + "/script.txt";
    std::ofstream out(path);
    out << bootUntil(marker);
    for (const char* part : parts) {
        std::ifstream in(part);
        EXPECT_TRUE(in.good()) << part;
        out << in.rdbuf();
    }
    out << more;
    return path;
}

// A wrong number in a Fast and Fun Sudoku, wherever the deal left its blanks: every cell in turn
// is given two numbers (keys 1 then 2 of a 6 by 6 pad, which are keys 2 and 3 of a 9 by 9 one),
// and a blank cannot take both. The points cover every cell of a 6 by 6 grid and the first six
// rows of a 9 by 9 one, and none of them lies on a button of the game-over screen that follows.
std::string aWrongNumber() {
    std::string lines;
    for (int y : {90, 126, 162, 202, 238, 265})
        for (int x : {70, 105, 129, 165, 205, 241, 281, 317, 365})
            lines += "click " + std::to_string(x) + " " + std::to_string(y) +
                     "\nwait 2\nclick 500 272\nwait 2\nclick 535 272\nwait 2\n";
    return lines + "wait 30\n";
}

const char* const kProfileScreen = "# The front end opens on the profile screen";
const char* const kMainMenu = "# The main menu:";

// Runs quorlin over the storage for `frames` frames: it must end well, and log the steps in order.
void play(const TempNand& nand, const std::string& scriptPath, int frames, const std::vector<const char*>& steps) {
    std::string err;
    const int status = runQuorlin(std::string("--headless --disc " QUORLIN_SAMPLE_DISC " --nand ") + nand.root() +
                                      " --input " + scriptPath + " --frames " + std::to_string(frames),
                                  &err);
    ASSERT_EQ(0, status) << err;
    EXPECT_EQ("", faultIn(err)) << err;
    const char* missing = stepMissing(err, "Game play started", steps);
    EXPECT_EQ(nullptr, missing) << missing << " in its turn";
}

// The first profile's Fast and Fun record in the save.
QLFastAndFunData savedRecord(const TempNand& nand) {
    const std::vector<unsigned char> file = TempNand::read(nand.home("save.dat"));
    EXPECT_GE(file.size(), (size_t)QL_SAVE_SIZE);
    static QLSaveData block;
    block = QLSaveData{};
    if (file.size() >= (size_t)QL_SAVE_SIZE) QLSaveDataFromImage(file.data(), block);
    return block.profile[0].fastandfunData;
}

// A new profile named as the debug profile, so that the debug key completes its Sudoku whatever
// grid is dealt; then, in a later start, a wrong number in the next run's Sudoku.
TEST(Modes, FastAndFunKeepsASolvedPuzzleAsTheBestRunAndAWrongNumberEndsTheNextRun) {
    TempNand nand;
    play(nand, script(nand, kProfileScreen, {QUORLIN_FASTANDFUN_SOLVE_SCRIPT}), 1100,
         {"Profile 0 now valid", "QLFastAndFun::Activate", "STARTING PUZZLE 0", "CONTINUE\n",
          "Debug: Completing sudoku game", "OnGameOver\n", "QLSound::PlaySoundEffect no.41 ", "SaveData: Saving",
          "SAVE SUCCESS"});
    QLFastAndFunData record = savedRecord(nand);
    EXPECT_EQ(1, record.m_mostBeginnerPuzzlesComplete);
    EXPECT_EQ(0, record.m_mostIntermediatePuzzlesComplete);

    // A later start of the game: the same profile, a new run, a wrong number.
    play(nand, script(nand, kProfileScreen, {QUORLIN_FASTANDFUN_MISTAKE_SCRIPT}, aWrongNumber()), 1500,
         {"QLFastAndFun::Activate", "STARTING PUZZLE 0", "CONTINUE\n", "QLFastAndFun::OnError",
          "QLSound::PlaySoundEffect no.43 ", "PushUI: Activating fast_and_fun_menu"});
    record = savedRecord(nand);
    EXPECT_EQ(1, record.m_mostBeginnerPuzzlesComplete) << "the best run stays";
}

// The save as the boot leaves it, from the boot's part alone.
std::vector<unsigned char> savedByTheBoot() {
    TempNand nand;
    const std::string path = nand.root() + "/boot.txt";
    std::ofstream(path) << bootUntil(kMainMenu);
    play(nand, path, 640, {"SAVE SUCCESS"});
    return TempNand::read(nand.home("save.dat"));
}

// ANA against the guest from the main menu, then the match's own script, back out to the front
// end: the steps of the players' choice, the match's and the way out must show in order, and the
// save must be as the boot left it.
void playMatch(const char* match, int frames, std::vector<const char*> steps) {
    const std::vector<unsigned char> saved = savedByTheBoot();
    ASSERT_FALSE(saved.empty());
    steps.insert(steps.begin(), {"QLHeadToHead::Activate", "PushUI: Activating head_to_head_profile_select",
                                 "PushUI: Activating head_to_head_menu"});
    for (const char* step : {"QLHeadToHead::Deactivate", "Activating sub game 0", "PushUI: Activating main_menu"})
        steps.push_back(step);
    TempNand nand;
    play(nand, script(nand, kMainMenu, {QUORLIN_HEADTOHEAD_PLAYERS_SCRIPT, match}), frames, steps);
    EXPECT_TRUE(saved == TempNand::read(nand.home("save.dat"))) << "the match leaves the save byte for byte";
}

TEST(Modes, HeadToHeadSprintEndsWhenAPlayerHasNoLifeLeft) {
    playMatch(QUORLIN_HEADTOHEAD_SPRINT_SCRIPT, 1550,
              {"NEW SPRINT", "CONTINUE\n",
               // Five wrong numbers in turn, each costing a life: ANA's third ends the match.
               "LIVES 2 - 3", "Swap ANA -> Guest", "LIVES 2 - 2", "Swap Guest -> ANA", "LIVES 1 - 2",
               "Swap ANA -> Guest", "LIVES 1 - 1", "Swap Guest -> ANA", "LIVES 0 - 1"});
}

TEST(Modes, HeadToHeadMarathonEndsWhenAClockRunsOut) {
    playMatch(QUORLIN_HEADTOHEAD_MARATHON_SCRIPT, 3300,
              {"NEW MARATHON 120.000000,4", "CONTINUE\n",
               // ANA's three mistakes cost her 90 seconds; her clock ticks its last seconds away.
               "Marathon\n", "Marathon\n", "Marathon\n", "QLSound::PlaySoundEffect no.35 ",
               "QLSound::PlaySoundEffect no.34 "});
}

} // namespace
