// Leaving the program: to the console's menu, switching off, and restarting with the same
// arguments.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/host.h"
#include "sdk/os.h"
#include "temp_dir.h"

extern char** environ;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the probe with the arguments and one more variable in its environment; answers its
// exit status (-1 when it did not exit) and what it printed.
int runProbe(const std::vector<std::string>& args, const std::string& variable, std::string* output) {
    std::vector<char*> argv{(char*)OS_RESTART_PROBE};
    for (const std::string& a : args) argv.push_back((char*)a.c_str());
    argv.push_back(nullptr);
    std::vector<char*> env{(char*)variable.c_str()};
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid;
    int spawned = posix_spawn(&pid, OS_RESTART_PROBE, &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    char buf[512];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) output->append(buf, (size_t)n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::vector<std::string> kArguments = {"--disc", "my disc", "", "--frames=3"};
const char* kPrinted = "5 [--disc] [my disc] [] [--frames=3]";

std::string g_recording;

// The program's leave handler: it runs first, while the host is still up (the recording not yet
// completed), and once.
void onLeave() {
    const bool open = readFile(g_recording).find("# The session ended") == std::string::npos;
    fprintf(stderr, "released%s\n", open ? " before the host shut down" : "");
    OSReturnToMenu();  // a way out taken from the handler does not run it again
}

// Both end with status 0 after the program's leave handler ran and the host has shut down in
// order: the input recording is completed with its closing line.
TEST(OSLeaveDeathTest, MenuAndShutdownEndInOrderWithStatusZero) {
    struct Case {
        const char* name;
        void (*leave)();
    };
    const Case cases[] = {{"OSReturnToMenu", OSReturnToMenu}, {"OSShutdownSystem", OSShutdownSystem}};
    for (const Case& c : cases) {
        TempDir dir;
        ASSERT_TRUE(dir.ok());
        std::string recording = dir / "recording.txt";
        EXPECT_EXIT(
            {
                snprintf(sdkhost::config().recordInput, sizeof sdkhost::config().recordInput, "%s",
                         recording.c_str());
                char error[256];
                if (!sdkhost::startInput(error, sizeof error)) _exit(3);
                g_recording = recording;
                sdkhost::setLeaveHandler(onLeave);
                c.leave();
            },
            ::testing::ExitedWithCode(0), "^released before the host shut down\n$")
            << c.name;
        EXPECT_NE(readFile(recording).find("# The session ended after 0 frames shown"), std::string::npos)
            << c.name << ":\n"
            << readFile(recording);
    }
}

// The program's leave handler runs before it is run again.
TEST(OSRestart, RunsTheProgramAgainWithTheSameArguments) {
    std::string output;
    EXPECT_EQ(0, runProbe(kArguments, "PROBE_MODE=exec", &output));
    EXPECT_EQ(output, std::string("run ") + kPrinted + "\nleave\nrun " + kPrinted + "\ncontinued, the note cleared\n");
}

// A SIGTERM that comes while the program leaves for its restart is answered by the program run
// again, as a request to end in order.
TEST(OSRestart, ASignalDuringTheRestartReachesTheProgramRunAgain) {
    std::string output;
    EXPECT_EQ(0, runProbe(kArguments, "PROBE_MODE=signal", &output)) << output;
    EXPECT_EQ(output, std::string("run ") + kPrinted + "\nleave\nrun " + kPrinted + "\nasked to end\n");
}

TEST(OSRestart, AHandlerGetsTheArgumentsAndTheCodeInsteadOfARun) {
    std::string output;
    EXPECT_EQ(0, runProbe(kArguments, "PROBE_MODE=handler", &output));
    EXPECT_EQ(output, std::string("run ") + kPrinted + "\nleave\nhandler code 7 " + kPrinted + "\n");
}

TEST(OSRestart, HandlersReplaceOneAnother) {
    auto first = [](int, char**, u32) {};
    EXPECT_EQ(sdkhost::setRestartHandler(first), nullptr);
    EXPECT_EQ(sdkhost::setRestartHandler(nullptr), +first);
}

} // namespace
