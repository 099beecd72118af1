// The frames an input script takes when it is played whole, for the programs that play scripts
// through the main loop themselves (the soak, the game's benchmark).
#pragma once
#include <stdlib.h>

#include <string>

#include "sdk/input_script.h"

// The script's end is its last change of state; the waits after it are played too. Answers -1,
// with the parser's message in *why, when the script does not parse.
inline long scriptFrames(const std::string& text, std::string* why) {
    char error[256];
    sdkhost::InputScript* script = sdkhost::inputScriptParse(text.data(), text.size(), "script", error, sizeof error);
    if (!script) {
        *why = error;
        return -1;
    }
    long frames = (long)sdkhost::inputScriptEnd(script);
    sdkhost::inputScriptFree(script);
    for (size_t line = text.rfind('\n', text.size() - 2);; line = text.rfind('\n', line - 1)) {
        const size_t from = line == std::string::npos ? 0 : line + 1;
        if (text.compare(from, 5, "wait ") != 0) break;
        frames += atol(text.c_str() + from + 5);
        if (line == std::string::npos || line == 0) break;
    }
    return frames;
}
