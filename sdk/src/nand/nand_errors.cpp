// The internal storage's error script: results injected into chosen calls, and the quota, for
// tests. The format is described in nand.h.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "nand_internal.h"
#include "sdk/host.h"
#include "sdk/os.h"

namespace sdkhost::internal::nand {

namespace {

struct Step {
    Op op;
    Injection injection;
    long count;
};

constexpr int kMaxSteps = 256;
Step s_steps[kMaxSteps];
int s_stepCount = 0;
bool s_quotaSet = false;
long s_quotaBlocks = 0, s_quotaInodes = 0;
char s_source[1024] = "";  // the script file the steps came from
bool s_loaded = false;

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

bool parseNumber(const char* text, long* value) {
    if (!*text) return false;
    char* end = nullptr;
    errno = 0;
    long v = strtol(text, &end, 10);
    if (errno || !end || *end || v < INT32_MIN || v > INT32_MAX) return false;
    *value = v;
    return true;
}

// Parses one line. Answers 1 for a step, 2 for a quota, 0 for nothing, -1 for an error.
int parseLine(char* line, Step* step, long* quotaBlocks, long* quotaInodes) {
    char* hash = strchr(line, '#');
    if (hash) *hash = '\0';
    char* save = nullptr;
    const char* words[4] = {};
    int n = 0;
    for (char* w = strtok_r(line, " \t\r\n", &save); w; w = strtok_r(nullptr, " \t\r\n", &save)) {
        if (n == 4) return -1;
        words[n++] = w;
    }
    if (n == 0) return 0;

    if (!strcasecmp(words[0], "quota")) {
        return n == 3 && parseNumber(words[1], quotaBlocks) && parseNumber(words[2], quotaInodes) &&
                       *quotaBlocks >= 0 && *quotaInodes >= 0
                   ? 2
                   : -1;
    }
    if (n < 2 || n > 3) return -1;
    bool known = false;
    for (const OpName& o : kOps) {
        if (!strcasecmp(words[0], o.name)) {
            step->op = o.op;
            known = true;
        }
    }
    if (!known) return -1;

    Injection& in = step->injection;
    in = Injection();
    long number = 0;
    if (!strcasecmp(words[1], "ok")) {
        in.kind = Injection::None;
    } else if (!strcasecmp(words[1], "not-started")) {
        in.kind = Injection::NotStarted;
    } else if (parseNumber(words[1], &number)) {
        if (number < 0) {
            in.kind = Injection::Result;
        } else if (step->op == Op::Read || step->op == Op::Write || step->op == Op::Check) {
            in.kind = Injection::Count;
        } else {
            return -1;
        }
        in.value = (s32)number;
    } else {
        for (const ResultName& r : kResults) {
            if (!strcasecmp(words[1], r.name)) {
                in.kind = Injection::Result;
                in.value = r.result;
            }
        }
        if (in.kind != Injection::Result) return -1;
    }
    step->count = 1;
    if (n == 3 && (!parseNumber(words[2], &step->count) || step->count < 1)) return -1;
    return 1;
}

bool load(const char* text, const char* origin) {
    s_stepCount = 0;
    s_quotaSet = false;
    if (!text) return true;
    int lineNumber = 0;
    for (const char* p = text; *p;) {
        const char* end = strchr(p, '\n');
        size_t len = end ? (size_t)(end - p) : strlen(p);
        ++lineNumber;
        char line[256];
        Step step;
        long blocks = 0, inodes = 0;
        int r = len < sizeof line ? 0 : -1;
        if (r == 0) {
            memcpy(line, p, len);
            line[len] = '\0';
            r = parseLine(line, &step, &blocks, &inodes);
        }
        if (r < 0 || (r == 1 && s_stepCount == kMaxSteps)) {
            OSReport("NAND: %s line %d: cannot read the step\n", origin, lineNumber);
            s_stepCount = 0;
            s_quotaSet = false;
            return false;
        }
        if (r == 1) s_steps[s_stepCount++] = step;
        if (r == 2) {
            s_quotaSet = true;
            s_quotaBlocks = blocks;
            s_quotaInodes = inodes;
        }
        p += len;
        if (*p == '\n') ++p;
    }
    return true;
}

// Loads the configured script file when it differs from the one loaded last.
void ensureLoaded() {
    const char* path = sdkhost::config().nandErrorScript;
    if (s_loaded && strcmp(path, s_source) == 0) return;
    s_loaded = true;
    snprintf(s_source, sizeof s_source, "%s", path);
    s_stepCount = 0;
    s_quotaSet = false;
    if (!*path) return;

    FILE* f = fopen(path, "rb");
    if (!f) {
        OSReport("NAND: cannot open the error script %s\n", path);
        return;
    }
    // A script is a few lines; anything past this is not one.
    static char text[64 * 1024];
    size_t used = fread(text, 1, sizeof text - 1, f);
    bool whole = feof(f) != 0;
    fclose(f);
    if (!whole) {
        OSReport("NAND: the error script %s is too long\n", path);
        return;
    }
    text[used] = '\0';
    if (memchr(text, '\0', used)) {
        OSReport("NAND: the error script %s is not text\n", path);
        return;
    }
    load(text, path);
}

} // namespace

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

bool scriptQuota(long* blocks, long* inodes) {
    ensureLoaded();
    if (!s_quotaSet) return false;
    *blocks = s_quotaBlocks;
    *inodes = s_quotaInodes;
    return true;
}

} // namespace sdkhost::internal::nand

namespace sdkhost {

bool setNandErrors(const char* text) {
    using namespace internal::nand;
    // The configured file stays loaded as far as ensureLoaded is concerned.
    snprintf(s_source, sizeof s_source, "%s", config().nandErrorScript);
    s_loaded = true;
    return load(text, "error steps");
}

} // namespace sdkhost
