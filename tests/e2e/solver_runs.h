// What the solver's tests share: quorlin run headless on the sample disc over a script of the
// boot's prefix and more, and reading what it logged.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_quorlin.h"

namespace solverruns {


// The boot's script up to (not including) the comment line that begins with `marker`.
inline std::string bootUntil(const std::string& marker) {
    bool found = false;
    const std::string text = scriptUntil(QUORLIN_BOOT_SCRIPT, marker, &found);
    if (!found) ADD_FAILURE() << "no line \"" << marker << "\" in " << QUORLIN_BOOT_SCRIPT;
    return text;
}

// The frames a script takes (input_script.h: a click takes 2, a drag its frames and 2).
inline int framesOf(const std::string& script) {
    std::istringstream in(script);
    std::string word;
    int frames = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        words >> word;
        if (word == "wait") {
            int n = 0;
            words >> n;
            frames += n;
        } else if (word == "click") {
            frames += 2;
        } else if (word == "drag") {
            int n = 0;
            for (int i = 0; i < 5; ++i) words >> n;
            frames += n + 2;
        }
    }
    return frames;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Runs quorlin over the script and `extra` frames after it; answers its log.
inline std::string play(const std::string& script, int extra) {
    TempDir dir;
    const std::string path = dir / "script.txt";
    std::ofstream(path) << script;
    std::string err;
    const int status = runQuorlin(std::string("--headless --disc " QUORLIN_SAMPLE_DISC " --input ") + path +
                                      " --frames " + std::to_string(framesOf(script) + extra),
                                  &err);
    EXPECT_EQ(0, status) << err.substr(err.size() > 4000 ? err.size() - 4000 : 0);
    EXPECT_EQ("", faultIn(err));
    return err;
}

inline std::string after(const std::string& log, const std::string& from) {
    const size_t at = log.rfind(from);
    return at == std::string::npos ? "" : log.substr(at);
}

// The game's own lines: a wrong entry on a puzzle screen, and a puzzle's end, solved (result 0).
inline const char* const kWrongEntry = "Wrong entry\n";
inline bool solvedIn(const std::string& log, const std::string& kind) {
    const size_t over = log.find("Puzzle over: " + kind + " ");
    return over != std::string::npos && log.compare(log.find('\n', over) - 10, 10, ", result 0") == 0;
}

// Play on Simply Puzzle's menu, then a wait for the puzzle's screen.
inline const char* const kPlay = "wait 40\npoint 320 391\nwait 2\nclick 320 391\nwait 40\n";

// The boot's script to Simply Puzzle's menu, the type's radio button, and Play.
inline std::string simplyPuzzle(int radioY) {
    const std::string y = std::to_string(radioY);
    return bootUntil("# Simply Puzzle's menu") + "wait 40\npoint 320 " + y + "\nwait 2\nclick 320 " + y + "\n" + kPlay;
}

} // namespace solverruns
