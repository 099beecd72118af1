// The runner's settings for the tests of the runner itself: this build's program, disc and
// scripts, the goldens from `goldenDir`, the work in `dir`.
#pragma once
#include <string>

#include "runner.h"
#include "temp_dir.h"

inline e2e::Settings settingsIn(const TempDir& dir, const std::string& goldenDir) {
    e2e::Settings s;
    s.exe = QUORLIN_EXE;
    s.disc = QUORLIN_SAMPLE_DISC;
    s.goldenDir = goldenDir;
    s.scriptDir = QUORLIN_SCRIPTS;
    s.workDir = dir / "work";
    return s;
}
