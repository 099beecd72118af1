// The disc's fault script on any text, against a reading of the rules written here apart from
// the disc's own: a script is taken exactly when every line is blank, a comment, or a state
// (a name or a 32-bit number) with an optional count of 1 to 1000000, no line is longer than
// 255 characters and there are at most 256 steps. A taken script must then answer, poll by
// poll, the states its steps list, each as many times as its count, then the ready drive.
#include <stdint.h>
#include <stdlib.h>
#include <strings.h>

#include <string>
#include <vector>

#include "fuzz_common.h"
#include "sdk/dvd.h"
#include "sdk/host.h"

namespace {

using quorlinfuzz::expect;

// Polls checked per input: every step of a short script, the first of a long one.
constexpr long kPollsChecked = 3000;

struct Step {
    long state;
    long count;
};

bool wholeNumber(const std::string& word, long lo, long hi, long* value) {
    if (word.empty()) return false;
    char* end = nullptr;
    long n = strtol(word.c_str(), &end, 10);
    if (*end != '\0' || end == word.c_str() || n < lo || n > hi) return false;
    *value = n;
    return true;
}

bool stateOf(const std::string& word, long* state) {
    static const std::pair<const char*, long> kNames[] = {
        {"ready", 0}, {"busy", 1},       {"waiting", 2}, {"no-disc", 4},
        {"cover-open", 5}, {"wrong-disc", 6}, {"retry", 11}, {"fatal", -1},
    };
    for (const auto& [name, value] : kNames) {
        if (strcasecmp(word.c_str(), name) == 0) {
            *state = value;
            return true;
        }
    }
    return wholeNumber(word, INT32_MIN, INT32_MAX, state);
}

// The steps of a script, or false when the rules refuse it.
bool expectedSteps(const std::string& script, std::vector<Step>* steps) {
    size_t at = 0;
    while (at < script.size()) {
        size_t end = script.find('\n', at);
        if (end == std::string::npos) end = script.size();
        std::string line = script.substr(at, end - at);
        at = end + 1;
        if (line.size() > 255) return false;
        line = line.substr(0, line.find('#'));
        std::vector<std::string> words;
        size_t w = line.find_first_not_of(" \t\r");
        while (w != std::string::npos) {
            size_t stop = line.find_first_of(" \t\r", w);
            words.push_back(line.substr(w, stop == std::string::npos ? std::string::npos : stop - w));
            w = stop == std::string::npos ? stop : line.find_first_not_of(" \t\r", stop);
        }
        if (words.empty()) continue;
        Step step{0, 1};
        if (words.size() > 2 || !stateOf(words[0], &step.state)) return false;
        if (words.size() == 2 && !wholeNumber(words[1], 1, 1000000, &step.count)) return false;
        if (steps->size() == 256) return false;
        steps->push_back(step);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Refused scripts are reported.
    quorlinfuzz::quietReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The script is a C string: it ends at the first NUL.
    std::string script((const char*)data, size);
    script = script.substr(0, script.find('\0'));
    std::vector<Step> steps;
    bool taken = expectedSteps(script, &steps);
    expect(sdkhost::setDiscFaults(script.c_str()) == taken, taken ? "a good script was refused" : "a bad script was taken");
    if (!taken) {
        expect(sdkhost::discFaultPollsLeft() == 0, "a refused script left steps");
        return 0;
    }
    long total = 0;
    for (const Step& s : steps) total += s.count;
    expect(sdkhost::discFaultPollsLeft() == total, "the polls left are not the steps' counts");

    long poll = 0;
    for (const Step& s : steps) {
        for (long i = 0; i < s.count && poll < kPollsChecked; ++i, ++poll)
            expect(DVDGetDriveStatus() == (s32)s.state, "a poll answered another state than its step");
    }
    if (poll < kPollsChecked) expect(DVDGetDriveStatus() == DVD_STATE_END, "the drive is not ready after the script");
    expect(sdkhost::discFaultPollsLeft() == (total > poll ? total - poll : 0), "the polls left did not count down");
    sdkhost::setDiscFaults(nullptr);
    return 0;
}
