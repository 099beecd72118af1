// Every way out of quorlin on the sample disc ends it in order: POWER (SIGTERM, Ctrl-C), the
// home-button menu's return to the console menu and its reset, a storage dialog's return to the
// console menu, and the frame budget. Each releases what start-up took (the exit order runs to
// its last step, the sound device), so that a sanitizer build ends without a report. A disc read that waits on
// a drive error that never clears still lets POWER and the frame budget through.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "run_quorlin.h"
#include "temp_dir.h"

namespace {

// The home-button menu opened over the title; its buttons lie on row 240.
const char* const kHomeMenu = "press HOME\nwait 2\nrelease HOME\nwait 60\n";

// A safety budget: a way out that is not taken ends the run here, and the test sees it.
constexpr int kBudget = 1500;

std::string writeFile(const TempDir& dir, const char* name, const std::string& text) {
    const std::string path = dir / name;
    FILE* f = fopen(path.c_str(), "w");
    if (f) {
        fputs(text.c_str(), f);
        fclose(f);
    }
    return path;
}

std::vector<std::string> onTheSampleDisc(const std::vector<std::string>& more) {
    std::vector<std::string> args = {"--headless", "--disc", QUORLIN_SAMPLE_DISC};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The run ended well: no fatal assertion and no sanitizer report (a leak among them), and the
// exit order ran after the line that shows the way out was taken.
void ExpectEndedInOrder(const std::string& err, const std::string& wayOut) {
    for (const char* fault : {"Assertion :", "AddressSanitizer", "LeakSanitizer", "runtime error:"})
        EXPECT_EQ(std::string::npos, err.find(fault)) << fault << "\n" << err;
    const size_t out = err.find(wayOut);
    ASSERT_NE(std::string::npos, out) << wayOut << "\n" << err;
    EXPECT_NE(std::string::npos, err.find("Deinitialising audio", out)) << "the exit order ran to its end\n" << err;
}

TEST(QuorlinExit, PowerFromSigtermOrCtrlCEndsInOrder) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        QuorlinProcess quorlin(onTheSampleDisc({}));
        ASSERT_TRUE(quorlin.started());
        ASSERT_TRUE(quorlin.waitForText("Start-up 28: main loop"));
        quorlin.signal(sig);
        EXPECT_EQ(0, quorlin.wait());
        ExpectEndedInOrder(quorlin.err(), "QLDialog::PowerOff");
    }
}

TEST(QuorlinExit, TheHomeMenusConsoleMenuAndAStorageDialogsEndInOrder) {
    struct Case {
        const char* what;
        std::string script, errors;
        const char* wayOut;  // for the storage dialog a line on the way: the frames tell it was taken
    } cases[] = {
        {"home-button menu", std::string(kToTheTitle) + kHomeMenu + "point 320 240\nwait 2\nclick 320 240\nwait 300\n",
         "", "Return to wii menu"},
        // The first boot finds the system memory full (at both of the start-up's loads): the
        // dialog's second choice (row 360-400) goes to the console's menu.
        {"storage dialog", "press A\nwait 100\nrelease A\nwait 60\npoint 320 380\nwait 2\nclick 320 380\nwait 300\n",
         "check 4 2\n", "NANDSPACE 5: FALSE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::vector<std::string> env;
        if (!c.errors.empty()) env.push_back("QUORLIN_NAND_ERRORS=" + writeFile(dir, "errors.txt", c.errors));
        std::vector<std::string> args = {"--input", writeFile(dir, "input.txt", c.script), "--frames",
                                         std::to_string(kBudget)};
        if (!c.errors.empty()) args.insert(args.end(), {"--dump-frames", dir / "frames"});
        QuorlinProcess quorlin(onTheSampleDisc(args), env);
        ASSERT_TRUE(quorlin.started());
        EXPECT_EQ(0, quorlin.wait());
        ExpectEndedInOrder(quorlin.err(), c.wayOut);
        if (!c.errors.empty()) {
            EXPECT_LT(framesIn(dir / "frames").size(), 300u) << "the run ended at the choice";
        }
    }
}

// Reset with the disc in the drive runs the program again in place: the first run releases what
// it took before that, and the second, ended by POWER before it resets in its turn, ends in order.
TEST(QuorlinExit, TheHomeMenusResetRestartsAfterTheExitOrder) {
    TempDir dir;
    const std::string script = std::string(kToTheTitle) + kHomeMenu + "point 520 240\nwait 2\nclick 520 240\nwait 300\n";
    QuorlinProcess quorlin(onTheSampleDisc({"--input", writeFile(dir, "input.txt", script)}));
    ASSERT_TRUE(quorlin.started());
    ASSERT_TRUE(quorlin.waitForText("Start-up 28: main loop", 2));
    quorlin.signal(SIGTERM);
    EXPECT_EQ(0, quorlin.wait());
    const std::string err = quorlin.err();
    const size_t restart = err.find("Disc recognised - OSRestart(1)");
    ASSERT_NE(std::string::npos, restart) << err;
    const size_t again = err.find("Start-up 1: ", restart);
    ASSERT_NE(std::string::npos, again) << err;
    EXPECT_NE(std::string::npos, err.substr(restart, again - restart).find("Deinitialising audio"))
        << "the exit order ran before the restart\n" << err;
    ExpectEndedInOrder(err, "QLDialog::PowerOff");
}

// A disc read that waits on "no disc" for good (the disc check's dialog showing): POWER ends the
// program within a few frames, and so does the frame budget.
TEST(QuorlinExit, ADiscErrorThatNeverClearsLetsPowerAndTheBudgetThrough) {
    TempDir dir;
    const std::string faults = "QUORLIN_DISC_FAULTS=" + writeFile(dir, "faults.txt", "no-disc 1000000\n");
    {
        QuorlinProcess quorlin(onTheSampleDisc({"--dump-frames", dir / "power"}), {faults});
        ASSERT_TRUE(quorlin.started());
        ASSERT_TRUE(quorlin.waitForText("NO DISC\n", 20));
        const size_t before = framesIn(dir / "power").size();
        quorlin.signal(SIGTERM);
        EXPECT_EQ(0, quorlin.wait());
        EXPECT_LE(framesIn(dir / "power").size(), before + 10);
        ExpectEndedInOrder(quorlin.err(), "QLDialog::PowerOff");
    }
    {
        QuorlinProcess quorlin(onTheSampleDisc({"--frames", "60", "--dump-frames", dir / "budget"}), {faults});
        ASSERT_TRUE(quorlin.started());
        EXPECT_EQ(0, quorlin.wait());
        EXPECT_LE(framesIn(dir / "budget").size(), 70u);
        ExpectEndedInOrder(quorlin.err(), "not read - the program is ending");
    }
}

} // namespace
