// The whole boot on the sample disc, as a player goes: quorlin plays tests/scripts/boot.txt
// headless from power-on through the strap screen, the splash sequence (its movies skipped),
// the title and a new profile to the main menu, Simply Puzzle's menu and its Sudoku. It must end well, with no
// fatal assertion and no sanitizer report, reach the screens in their order, and show each of
// them: a frame of each screen is neither black nor the screen before. The frames are kept in
// <build>/boot_frames for a person to look at.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "golden.h"
#include "run_quorlin.h"
#include "temp_nand.h"

namespace {

struct Screen {
    const char* what;
    const char* logLine;  // the line that shows it reached, after the previous screen's
    int frame;            // a frame shown while it is up (the script's timing)
};

// In the order the boot reaches them.
const Screen kScreens[] = {
    {"strap screen", "Load sTrap sprite...\n", 60},
    {"logo image", "AdvanceState: 1 - curscreen 0\n", 200},
    {"title", "AdvanceState: 2 - curscreen 5\n", 440},
    {"profile screen", "PushUI: Activating profile_menu\n", 470},
    {"keyboard", "SaveData: Saving\n", 530},
    {"main menu", "PushUI: Activating main_menu\n", 660},
    {"Simply Puzzle's menu", "PushUI: Activating simply_puzzle_menu\n", 700},
    {"Sudoku intro", "PushUI: Activating game\n", 740},
    {"Sudoku grid", "CONTINUE\n", 850},
};

TEST(Boot, FromPowerOnToAPuzzleOnTheSampleDisc) {
    TempNand nand;
    const std::string frames = QUORLIN_BOOT_FRAMES;
    ASSERT_EQ(0, system(("rm -rf " + frames).c_str()));
    std::string err;
    const int status = runQuorlin(std::string("--headless --disc " QUORLIN_SAMPLE_DISC " --nand ") + nand.root() +
                                      " --input " QUORLIN_BOOT_SCRIPT " --frames 900 --dump-frames " + frames,
                                  &err);
    ASSERT_EQ(0, status) << err;
    for (const char* fault : {"Assertion :", "AddressSanitizer", "LeakSanitizer", "runtime error:", "ThreadSanitizer"})
        EXPECT_EQ(std::string::npos, err.find(fault)) << fault << "\n" << err;

    size_t at = 0;
    golden::Image previous;
    previous.width = 640;
    previous.height = 480;
    previous.rgba.assign(640u * 480u * 4u, 0);
    for (size_t i = 0; i < 4u * 640u * 480u; i += 4) previous.rgba[i + 3] = 255;
    const golden::Image black = previous;
    for (const Screen& s : kScreens) {
        const size_t next = err.find(s.logLine, at);
        ASSERT_NE(std::string::npos, next) << s.what << " reached in its turn";
        at = next;
        golden::Image shown;
        char name[64];
        snprintf(name, sizeof name, "/frame_%06d.png", s.frame);
        ASSERT_TRUE(golden::readPng(frames + name, shown)) << s.what;
        EXPECT_FALSE(shown.rgba == black.rgba) << s.what << " is not black";
        EXPECT_FALSE(shown.rgba == previous.rgba) << s.what << " is not the screen before";
        previous = shown;
    }

    // The profile screen opens before the script has pointed anywhere: no slot is lit by a
    // pointer the player never put there (it once stood on Empty Slot 3, lighting it). A lit
    // slot's glass turns gold; the others stay slate, bluer than red, frame after frame until
    // the first point (the first slot is the menu's own choice, lit for the direction pad).
    for (int frame = 460; frame <= 475; frame += 3) {
        golden::Image shown;
        char name[64];
        snprintf(name, sizeof name, "/frame_%06d.png", frame);
        ASSERT_TRUE(golden::readPng(frames + name, shown)) << name;
        for (const int centreY : {136, 184, 232}) {
            long red = 0, blue = 0;
            for (int y = centreY - 8; y <= centreY + 8; ++y)
                for (int x = 234; x < 262; ++x) {
                    red += shown.rgba[((size_t)y * 640 + (size_t)x) * 4];
                    blue += shown.rgba[((size_t)y * 640 + (size_t)x) * 4 + 2];
                }
            EXPECT_GT(blue, red) << "the slot at row " << centreY << " lit in " << name;
        }
    }
}

// Plays on from the boot through the shared screens and both puzzles (tests/scripts/play.txt
// after boot.txt): each step must show in the log in its turn, and the run end well.
TEST(Boot, ThenPausesGetsHelpAndAHintOpensHomeGivesUpAndSavesAWordsearch) {
    TempNand nand;
    const std::string script = nand.root() + "/boot_and_play.txt";
    std::ofstream(script) << readFile(QUORLIN_BOOT_SCRIPT) + readFile(QUORLIN_PLAY_SCRIPT);
    std::string err;
    const int status = runQuorlin(std::string("--headless --disc " QUORLIN_SAMPLE_DISC " --nand ") + nand.root() +
                                      " --input " + script + " --frames 2000",
                                  &err);
    ASSERT_EQ(0, status) << err;
    for (const char* fault : {"Assertion :", "AddressSanitizer", "LeakSanitizer", "runtime error:", "ThreadSanitizer"})
        EXPECT_EQ(std::string::npos, err.find(fault)) << fault << "\n" << err;

    const char* steps[] = {
        "CONTINUE\n",                         // the boot's Sudoku grid
        "PushUI: Activating pause_menu\n",    // Menu
        "PushUI: Activating help_menu\n",     // the pause menu's help
        "PopUI: Activating pause_menu\n",     // back from help
        "BACKGROUND MODE 1\n",                // Resume: the Sudoku's backdrop again
        "PushUI: Activating hint_main\n",     // Hint
        "Hint chosen: 0\n",                   // the small hint
        "PopUI: Activating game\n",           // the hint screen gone
        "HBMInit\n",                          // HOME
        "PushUI: Activating pause_menu\n",    // Menu again
        "Abandoning puzzle\n",                // give up, yes
        "PushUI: Activating simply_puzzle_menu\n",  // Simply Puzzle's menu
        "BACKGROUND MODE 4\n",                // its Wordsearch
        "CONTINUE\n",                         // its intro panel
        "PushUI: Activating pause_menu\n",    // Menu
        "SaveData: Saving\n",                 // save and quit saves first
        "QLSimplyPuzzle::QuitPuzzle",         //
        "Stop & save wordsearch\n",           // kept in the profile
        "PushUI: Activating main_menu\n",     // back in the front end
        "PushUI: Activating profile_menu\n",  // the main menu's back
        "QLGame  : Game play ended\n",
    };
    const std::vector<const char*> inOrder(std::begin(steps), std::end(steps));
    const char* missing = stepMissing(err, "Game play started", inOrder);
    EXPECT_EQ(nullptr, missing) << missing << " in its turn";
}

} // namespace
