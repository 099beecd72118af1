// e2e_scenario SCENARIO.txt: plays one scenario (tests/e2e/README.md) as a GoogleTest test, so
// that CTest runs each scenario file as a test of its own. Its runs, frames, logs and storage
// stay in <build>/e2e/<scenario> for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "runner.h"

namespace {

std::string g_scenario;

TEST(Scenario, Plays) {
    ASSERT_FALSE(g_scenario.empty()) << "usage: e2e_scenario [gtest options] SCENARIO.txt";
    std::string name = g_scenario.substr(g_scenario.rfind('/') + 1);
    name = name.substr(0, name.rfind('.'));
    e2e::Settings settings;
    settings.exe = QUORLIN_EXE;
    settings.disc = QUORLIN_SAMPLE_DISC;
    settings.goldenDir = QUORLIN_GOLDEN_DIR;
    settings.scriptDir = QUORLIN_SCRIPTS;
    settings.workDir = std::string(QUORLIN_E2E_WORK) + "/" + name;
    const e2e::Outcome outcome = e2e::runScenarioFile(g_scenario, settings);
    for (const std::string& failure : outcome.failures) ADD_FAILURE() << failure;
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1) g_scenario = argv[argc - 1];
    return RUN_ALL_TESTS();
}
