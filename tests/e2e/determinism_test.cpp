// Runs repeat: the same scenario twice gives the same frames, log and save, and dumping the
// frames changes nothing. Three runs of about 800 frames, two of them dumping every frame: too
// slow for the sanitizer pass, hence a program of its own labelled "long" (what it checks does
// not depend on the build).
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runner.h"
#include "settings_for_tests.h"
#include "temp_dir.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The files of a folder, sorted.
std::vector<std::string> framesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// Power-on to a Sudoku dealt in Simply Puzzle, the backdrop and the music playing: the same
// frames, log and save every time, and dumping the frames or not changes neither the deal nor
// anything else.
TEST(Runner, TheSameScenarioGivesTheSameFramesLogAndDealEveryTimeWithOrWithoutItsFramesDumped) {
    TempDir dir;
    e2e::Settings settings = settingsIn(dir, dir.path());
    settings.dumpFrames = true;
    const char* scenario = "script boot.txt\n";
    settings.workDir = dir / "first";
    const e2e::Outcome first = e2e::runScenario(scenario, "boot", dir.path(), settings);
    settings.workDir = dir / "again";
    const e2e::Outcome again = e2e::runScenario(scenario, "boot", dir.path(), settings);
    settings.workDir = dir / "undumped";
    settings.dumpFrames = false;
    const e2e::Outcome undumped = e2e::runScenario(scenario, "boot", dir.path(), settings);
    for (const e2e::Outcome* o : {&first, &again, &undumped}) {
        ASSERT_TRUE(o->passed()) << joined(o->failures);
        ASSERT_EQ(1u, o->logs.size());
    }
    ASSERT_NE(std::string::npos, first.logs[0].find("Random puzzle chosen")) << "a puzzle was dealt";
    EXPECT_TRUE(first.logs[0] == again.logs[0]) << "the same log";
    EXPECT_TRUE(first.logs[0] == undumped.logs[0]) << "the same log without the frames dumped";
    EXPECT_FALSE(first.saves[0].empty());
    EXPECT_TRUE(first.saves[0] == again.saves[0] && first.saves[0] == undumped.saves[0]) << "the same save";

    const std::vector<std::string> frames = framesIn(first.framesDirs[0]);
    EXPECT_GE(frames.size(), 780u);
    EXPECT_EQ(frames, framesIn(again.framesDirs[0]));
    int differing = 0;
    for (const std::string& f : frames) {
        if (readAll(first.framesDirs[0] + "/" + f) != readAll(again.framesDirs[0] + "/" + f) && differing++ < 5)
            ADD_FAILURE() << f << " differs between the runs";
    }
}

} // namespace
