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
