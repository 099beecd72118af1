// Runs the quorlin program (QUORLIN_EXE) for the program tests, and reads what it wrote.
#pragma once
#include <dirent.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs quorlin with the arguments (and environment settings put before it); answers its exit
// status, with what it wrote to stderr in *err. The saves go to a storage folder of the run's
// own unless the arguments or the settings name one.
inline int runQuorlin(const std::string& args, std::string* err, const std::string& env = "") {
    TempDir dir;
    std::string errFile = dir / "stderr";
    std::string command = "QUORLIN_NAND=" + dir / "nand" + " " + env + " " QUORLIN_EXE " " + args + " >/dev/null 2>" +
                          errFile + " </dev/null";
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
