// Runs the quorlin program (QUORLIN_EXE) for the program tests, and reads what it wrote.
#pragma once
#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>

#include "temp_dir.h"

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs quorlin with the arguments (and environment settings put before it); answers its exit
// status, with what it wrote to stderr in *err.
inline int runQuorlin(const std::string& args, std::string* err, const std::string& env = "") {
    TempDir dir;
    std::string errFile = dir / "stderr";
    std::string command = env + " " QUORLIN_EXE " " + args + " >/dev/null 2>" + errFile + " </dev/null";
    int status = system(command.c_str());
    *err = readFile(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
