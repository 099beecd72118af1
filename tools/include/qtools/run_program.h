// Running another program from a tool and reading what it prints.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qtools {

// Where a program's standard error goes: into a file made afresh (by default nowhere), or into
// its standard output, the lines of both in the order it prints them.
struct StandardError {
    static StandardError into(std::string file) { return {false, std::move(file)}; }
    static StandardError intoOutput() { return {true, {}}; }
    bool merged = false;
    std::string file = "/dev/null";
};

// Runs a program without a shell (a path is passed as it is, whatever it holds; a name without
// a "/" is looked for on the PATH), hands on each line it prints without its line end, and
// answers its exit status, -1 when it was killed. Throws std::runtime_error when it cannot be
// started.
int runProgram(const std::vector<std::string>& args, const StandardError& errors, const std::function<void(const std::string&)>& eachLine);

} // namespace qtools
