// Runs the quorlin program (QUORLIN_EXE) for the program tests, and reads what it wrote.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

inline std::string readFile(const std::string& path) { return TempDir::readText(path); }

// Runs quorlin (or the program exe) with the arguments (and environment settings put before it);
// answers its exit status, with what it wrote to stderr in *err. The saves go to a storage folder
// of the run's own, and the disc is an empty folder of its own, unless the arguments or the
// settings name others. quorlin refuses an empty folder as no disc (status 2, before it makes
// anything): a run that is to start names a disc, the sample disc or a fixture.
inline int runQuorlin(const std::string& args, std::string* err, const std::string& env = "",
                      const std::string& exe = QUORLIN_EXE) {
    TempDir dir;
    std::string errFile = dir / "stderr";
    mkdir((dir / "disc").c_str(), 0755);
    std::string command = "QUORLIN_NAND=" + dir / "nand" + " QUORLIN_DISC=" + dir / "disc" + " " + env + " " + exe + " " +
                          args + " >/dev/null 2>" + errFile + " </dev/null";
    int status = system(command.c_str());
    *err = readFile(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a run wrote that says it did not end well: a fatal assertion or a sanitizer's report; empty
// when there is none.
inline std::string faultIn(const std::string& err) {
    for (const char* fault : {"Assertion :", "AddressSanitizer", "LeakSanitizer", "runtime error:", "ThreadSanitizer"})
        if (err.find(fault) != std::string::npos) return fault;
    return "";
}

// The first of the steps that the log does not show in its turn, after `from`; null when every
// one shows in order (each found after the one before it).
inline const char* stepMissing(const std::string& log, const char* from, const std::vector<const char*>& steps) {
    size_t at = log.find(from);
    if (at == std::string::npos) return from;
    for (const char* step : steps) {
        const size_t next = log.find(step, at);
        if (next == std::string::npos) return step;
        at = next + 1;
    }
    return nullptr;
}

// The names of the files in a folder (the frames quorlin dumped there), sorted.
inline std::vector<std::string> framesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// How long a test waits on quorlin before it takes the run for hung, in real time. The tests' runs
// end on frame counts, not on the clock, and a busy machine may make a run of seconds take
// minutes: this only catches a program that stopped, and says so well before CTest's own limit on
// the test (900 s at the least) would end the test without a word.
constexpr double kHangSeconds = 600;

// Seconds on a clock that only goes forward, for the waits on a running quorlin.
inline double monotonicSeconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// quorlin running in the background, for tests that act on it while it runs (signals): its
// arguments, each a word, and the environment settings it gets on top of the test's own, where
// "{pid}" stands for its process id. The saves go to a storage folder of its own, and the disc is
// an empty folder of its own, unless the arguments or the settings name others; as for
// runQuorlin, a run that is to start names a disc.
class QuorlinProcess {
public:
    QuorlinProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        m_errFile = m_dir / "stderr";
        mkdir((m_dir / "disc").c_str(), 0755);
        std::vector<std::string> settings = {"QUORLIN_NAND=" + m_dir / "nand", "QUORLIN_DISC=" + m_dir / "disc"};
        settings.insert(settings.end(), env.begin(), env.end());
        m_pid = fork();
        if (m_pid != 0) return;
        for (std::string s : settings) {
            for (size_t at = s.find("{pid}"); at != std::string::npos; at = s.find("{pid}"))
                s.replace(at, 5, std::to_string(getpid()));
            putenv(strdup(s.c_str()));
        }
        int err = open(m_errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int none = open("/dev/null", O_RDWR);
        dup2(none, 0);
        dup2(none, 1);
        dup2(err, 2);
        std::vector<char*> argv = {const_cast<char*>(QUORLIN_EXE)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(QUORLIN_EXE, argv.data());
        _exit(127);
    }
    ~QuorlinProcess() {
        if (m_pid > 0 && m_status == kRunning) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    QuorlinProcess(const QuorlinProcess&) = delete;
    QuorlinProcess& operator=(const QuorlinProcess&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    void signal(int sig) const { kill(m_pid, sig); }
    // Waits until what it wrote to stderr holds text count times (or it ended, or it seems hung);
    // answers whether it does.
    bool waitForText(const std::string& text, int count = 1) {
        for (const double until = monotonicSeconds() + kHangSeconds; monotonicSeconds() < until;) {
            if (occurrences(err(), text) >= count) return true;
            if (m_status != kRunning || ended()) return occurrences(err(), text) >= count;
            pause(0.005);
        }
        fprintf(stderr, "quorlin (pid %d) seems hung: \"%s\" not written %d times in %.0f s\n", (int)m_pid,
                text.c_str(), count, kHangSeconds);
        return false;
    }
    // Waits for the end (killing it when it seems hung); answers its exit status, -1 when it did
    // not exit by itself.
    int wait() {
        for (const double until = monotonicSeconds() + kHangSeconds; m_status == kRunning && monotonicSeconds() < until;) {
            if (!ended()) pause(0.005);
        }
        if (m_status == kRunning) {
            fprintf(stderr, "quorlin (pid %d) seems hung: not ended in %.0f s; killed\n", (int)m_pid, kHangSeconds);
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_status = -1;
        }
        return m_status;
    }
    std::string err() const { return readFile(m_errFile); }
    const TempDir& dir() const { return m_dir; }

    static int occurrences(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
        return n;
    }

private:
    static constexpr int kRunning = -2;
    static void pause(double seconds) {
        timespec t = {0, (long)(seconds * 1e9)};
        nanosleep(&t, nullptr);
    }
    bool ended() {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }

    TempDir m_dir;
    std::string m_errFile;
    pid_t m_pid = -1;
    int m_status = kRunning;
};

// A descriptor a process holds open, and whether it is closed on exec.
struct HeldDescriptor {
    int fd;
    bool closedOnExec;
};

// The descriptors the process pid holds open on the file or folder at path.
inline std::vector<HeldDescriptor> descriptorsOn(pid_t pid, const std::string& path) {
    std::vector<HeldDescriptor> held;
    char real[PATH_MAX];
    if (!realpath(path.c_str(), real)) return held;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR* d = opendir(fds.c_str());
    if (!d) return held;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        char target[PATH_MAX];
        const ssize_t n = readlink((fds + "/" + e->d_name).c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        target[n] = '\0';
        if (strcmp(target, real) != 0) continue;
        // fdinfo's flags, in octal, hold O_CLOEXEC for a descriptor closed on exec.
        std::istringstream info(readFile("/proc/" + std::to_string(pid) + "/fdinfo/" + e->d_name));
        unsigned long flags = 0;
        for (std::string word; info >> word;)
            if (word == "flags:") info >> std::oct >> flags;
        held.push_back({atoi(e->d_name), (flags & O_CLOEXEC) != 0});
    }
    closedir(d);
    return held;
}

// The settings that put quorlin in a window on SDL's dummy display (QuorlinProcess's env). SDL's
// D-Bus connection keeps a block to the end, which the leak checker would count against us: its
// suppression is written in dir.
inline std::vector<std::string> windowSettings(const TempDir& dir) {
    const std::string suppressions = dir / "lsan.supp";
    if (FILE* f = fopen(suppressions.c_str(), "w")) {
        fputs("leak:libdbus-1.so\n", f);
        fclose(f);
    }
    return {"QUORLIN_HEADLESS=0", "DISPLAY=:9999", "SDL_VIDEODRIVER=dummy", "LSAN_OPTIONS=suppressions=" + suppressions};
}

// The same as runQuorlin's env.
inline std::string inAWindow(const TempDir& dir) {
    std::string env;
    for (const std::string& setting : windowSettings(dir)) env += setting + " ";
    return env;
}

// The script at `path` up to (not including) the comment line that begins with `marker`; with
// `*found` false when no line does.
inline std::string scriptUntil(const std::string& path, const std::string& marker, bool* found) {
    std::ifstream in(path);
    std::string text, line;
    *found = true;
    while (std::getline(in, line)) {
        if (line.rfind(marker, 0) == 0) return text;
        text += line + "\n";
    }
    *found = false;
    return text;
}

// From power-on to the title, as tests/scripts/boot.txt goes: A held through the strap screen,
// the logo image, each movie skipped by a press; then the title shows (home button allowed).
inline const char* const kToTheTitle =
    "press A\nwait 100\nrelease A\nwait 170\n"
    "press A\nwait 2\nrelease A\nwait 30\npress A\nwait 2\nrelease A\nwait 30\n"
    "press A\nwait 2\nrelease A\nwait 30\npress A\nwait 2\nrelease A\nwait 30\n"
    "press A\nwait 2\nrelease A\nwait 60\n";
