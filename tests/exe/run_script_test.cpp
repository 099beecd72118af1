// scripts/run builds in the repository and starts the game in the folder it was run from, so that
// the relative paths it is given are the caller's. It runs here in a stand-in of the repository:
// the script itself, with a setup, a cmake and a quorlin that only say where they ran and with
// what, so that nothing is built.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

void writeScript(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << text;
    chmod(path.c_str(), 0755);
}

// However the script is named, from elsewhere by its whole path or by a path from the folder it is
// run in (as `scripts/run` from the repository), and with CDPATH exported, as some shells' start-up
// files do: a cd that finds its folder through CDPATH says the folder's name, which must not be
// taken for the repository's.
TEST(RunScript, RelativePathsAreTakenFromTheCallersFolder) {
    TempDir top;
    const std::string above = fs::canonical(top.path()).string(), repo = above + "/repo", caller = top / "caller",
                      log = top / "log";
    fs::create_directories(repo + "/scripts");
    fs::copy_file(QUORLIN_SOURCE_DIR "/scripts/run", repo + "/scripts/run");
    fs::create_directories(caller + "/mydisc");
    writeScript(repo + "/scripts/setup", "echo \"setup in $(pwd)\" >>" + log + "\n");
    writeScript(top / "bin/cmake", "echo \"cmake in $(pwd)\" >>" + log + "\n");
    writeScript(repo + "/build/release/quorlin", "echo \"quorlin in $(pwd): $*\" >>" + log + "\n");

    const struct {
        std::string from, script;
    } cases[] = {
        {caller, repo + "/scripts/run"},
        {repo, "scripts/run"},
        {above, "repo/scripts/run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("from " + c.from + ": " + c.script);
        fs::remove(log);
        const std::string command = "cd " + c.from + " && export CDPATH=. PATH=" + top / "bin" + ":$PATH && " + c.script +
                                    " --disc mydisc --nand saves --record-input game.txt";
        ASSERT_EQ(0, system(command.c_str())) << TempDir::readText(log);
        EXPECT_EQ("setup in " + repo + "\ncmake in " + repo + "\ncmake in " + repo + "\nquorlin in " + c.from + ": --disc " +
                      repo + "/build/release/disc --disc mydisc --nand saves --record-input game.txt\n",
                  TempDir::readText(log));
    }
}

} // namespace
