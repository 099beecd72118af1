/*
 * Runs another program, passes each line of its standard output to a callback, and returns its
 * exit code, or -1 if it did not exit normally. Its error output either joins the same pipe or
 * goes to a file. The output is read to its end before the wait, so a program that prints a lot
 * does not block on a full pipe.
 */
#include "qtools/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace qtools {

int runProgram(const std::vector<std::string>& args, const StandardError& errors, const std::function<void(const std::string&)>& eachLine) {
    if (args.empty()) throw std::runtime_error("cannot run a program without a name");
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("cannot run " + args[0] + ": " + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (errors.merged) posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    // The order matters: closing this end before the dup2 actions would leave them nothing to
    // copy.
    posix_spawn_file_actions_addclose(&actions, out[1]);
    if (!errors.merged) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, reading would never reach end of file.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error("cannot run " + args[0] + ": " + std::strerror(spawned));
    }
    FILE* in = fdopen(out[0], "r");
    char* buffer = nullptr;
    std::size_t capacity = 0;
    // The program is waited for even when a line's reader throws: no child is left behind.
    auto finish = [&] {
        std::free(buffer);
        // Closing the read end before the wait lets a child that is still writing fail instead of
        // blocking for ever.
        if (in) std::fclose(in);
        else close(out[0]);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0)
            if (errno != EINTR) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    try {
        // The newline is dropped; a last line without one is passed whole.
        for (ssize_t n; in && (n = getline(&buffer, &capacity, in)) > 0;)
            eachLine(std::string(buffer, (std::size_t)n - (buffer[n - 1] == '\n')));
    } catch (...) {
        finish();
        throw;
    }
    return finish();
}

} // namespace qtools
