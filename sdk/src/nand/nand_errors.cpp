// The internal storage's error script: results injected into chosen calls, and the quota, for
// tests. The format is described in nand.h.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "nand_internal.h"
#include "script_text.h"
#include "sdk/host.h"
#include "sdk/os.h"

namespace sdkhost::internal::nand {

namespace {

using sdkhost::internal::forEachScriptLine;
using sdkhost::internal::parseScriptNumber;
using sdkhost::internal::ScriptNames;
using sdkhost::internal::ScriptSource;

// One scripted step: the next count calls of op each receive this injection. Steps for different
// operations are independent, so their lines may be interleaved in the script.
struct Step {
    Op op;
    Injection injection;
    // Calls still to be served. takeStep counts it down, and a step at 0 keeps its slot but is
    // passed over.
    long count;
};

constexpr int kMaxSteps = 256;
Step s_steps[kMaxSteps];
int s_stepCount = 0;
// Kept apart from the two limits because 0 blocks or 0 inodes is a valid quota and can't stand for
// "none given".
bool s_quotaSet = false;
long s_quotaBlocks = 0, s_quotaInodes = 0;
ScriptSource s_source;  // the script file the steps came from

struct OpName {
    const char* name;
    Op op;
};
const OpName kOps[] = {
    {"open", Op::Open},           {"read", Op::Read},
    {"write", Op::Write},         {"close", Op::Close},
    {"create", Op::Create},       {"delete", Op::Delete},
    {"check", Op::Check},         {"safe-open", Op::SafeOpen},
    {"safe-close", Op::SafeClose}, {"safe-cancel", Op::SafeCancel},
    {"home-dir", Op::HomeDir},    {"change-dir", Op::ChangeDir},
    {"move", Op::Move},           {"length", Op::Length},
};

struct ResultName {
    const char* name;
    s32 result;
};
const ResultName kResults[] = {
    {"access", NAND_RESULT_ACCESS},       {"alloc-failed", NAND_RESULT_ALLOC_FAILED},
    {"busy", NAND_RESULT_BUSY},           {"corrupt", NAND_RESULT_CORRUPT},
    {"ecc-crit", NAND_RESULT_ECC_CRIT},   {"exists", NAND_RESULT_EXISTS},
    {"invalid", NAND_RESULT_INVALID},     {"max-blocks", NAND_RESULT_MAXBLOCKS},
    {"max-fd", NAND_RESULT_MAXFD},        {"max-files", NAND_RESULT_MAXFILES},
    {"no-exists", NAND_RESULT_NOEXISTS},  {"not-empty", NAND_RESULT_NOTEMPTY},
    {"open-fd", NAND_RESULT_OPENFD},      {"authentication", NAND_RESULT_AUTHENTICATION},
    {"unknown", NAND_RESULT_UNKNOWN},     {"fatal", NAND_RESULT_FATAL_ERROR},
};

const ScriptNames kScriptNames = {"NAND", "error script", "step"};

// Reads one line's words: a quota, or a step of an operation.
bool parseLine(char** words, int n, const char** /*why*/) {
    long blocks = 0, inodes = 0;
    // Handled before the step checks, so a quota line takes no slot and is still accepted when the
    // step table is full. If several are given, the last one wins.
    if (n > 0 && !strcasecmp(words[0], "quota")) {
        if (n != 3 || !parseScriptNumber(words[1], &blocks) || !parseScriptNumber(words[2], &inodes) || blocks < 0 ||
            inodes < 0)
            return false;
        s_quotaSet = true;
        s_quotaBlocks = blocks;
        s_quotaInodes = inodes;
        return true;
    }
    // A step beyond the table's capacity is refused just like a malformed line, not silently
    // dropped.
    if (n < 2 || n > 3 || s_stepCount == kMaxSteps) return false;
    Step step;
    bool known = false;
    for (const OpName& o : kOps) {
        if (!strcasecmp(words[0], o.name)) {
            step.op = o.op;
            known = true;
        }
    }
    if (!known) return false;

    Injection& in = step.injection;
    long number = 0;
    if (!strcasecmp(words[1], "ok")) {
        in.kind = Injection::None;
    } else if (!strcasecmp(words[1], "not-started")) {
        in.kind = Injection::NotStarted;
    } else if (parseScriptNumber(words[1], &number)) {
        // A negative number is a raw result code, accepted for every operation. Zero or more is a
        // count, which only read, write and check take: "read 0" is a step, "open 5" is refused.
        if (number < 0) {
            in.kind = Injection::Result;
        } else if (step.op == Op::Read || step.op == Op::Write || step.op == Op::Check) {
            in.kind = Injection::Count;
        } else {
            return false;
        }
        in.value = (s32)number;
    } else {
        for (const ResultName& r : kResults) {
            if (!strcasecmp(words[1], r.name)) {
                in.kind = Injection::Result;
                in.value = r.result;
            }
        }
        if (in.kind != Injection::Result) return false;
    }
    // Without a third word the step serves a single call; an explicit count must be at least 1.
    step.count = 1;
    if (n == 3 && (!parseScriptNumber(words[2], &step.count) || step.count < 1)) return false;
    s_steps[s_stepCount++] = step;
    return true;
}

// Replaces the whole script. parseLine writes straight into the shared table and quota, so a
// failure clears both again and no half-read script stays in force.
bool load(const char* text, const char* origin) {
    s_stepCount = 0;
    s_quotaSet = false;
    if (forEachScriptLine(kScriptNames, origin, text, 3, parseLine)) return true;
    s_stepCount = 0;
    s_quotaSet = false;
    return false;
}

// Loads the configured script file when it differs from the one loaded last.
void ensureLoaded() {
    if (!s_source.change(sdkhost::config().nandErrorScript)) return;
    // Cleared before reading, so that nothing from the earlier script survives even if the read
    // ends without reaching load.
    s_stepCount = 0;
    s_quotaSet = false;
    s_source.read(kScriptNames, load);
}

} // namespace

// Uses up one turn of the first step for op that has any left. With "read ok 2" followed by "read
// busy", two reads draw the None injection, the third gets busy, and the fourth finds no step and
// gets a default Injection.
Injection takeStep(Op op) {
    ensureLoaded();
    for (int i = 0; i < s_stepCount; ++i) {
        Step& s = s_steps[i];
        if (s.op != op || s.count <= 0) continue;
        --s.count;
        return s.injection;
    }
    return Injection();
}

// Returns false and leaves both outputs untouched when the script sets no quota.
bool scriptQuota(long* blocks, long* inodes) {
    ensureLoaded();
    if (!s_quotaSet) return false;
    *blocks = s_quotaBlocks;
    *inodes = s_quotaInodes;
    return true;
}

} // namespace sdkhost::internal::nand

namespace sdkhost {

// Replaces steps and quota with those in text; on false, neither remains. They hold until another
// call here or a change of the configured script.
bool setNandErrors(const char* text) {
    using namespace internal::nand;
    // The configured file stays loaded as far as ensureLoaded is concerned.
    s_source.change(config().nandErrorScript);
    return load(text, "error steps");
}

} // namespace sdkhost
