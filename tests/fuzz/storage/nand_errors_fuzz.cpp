// The internal storage's error script on any text, then a round of storage calls under it. A
// script is taken or refused whole; whatever it injects, every call answers a result that fits
// the call, an asynchronous call completes exactly when it started, and once the handles are
// closed no working copy stays behind.
#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "sdk/host.h"
#include "sdk/nand.h"
#include "temp_nand.h"

namespace {

// The storage alone, without the engine: its own check.
void expect(bool condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "fuzz: %s\n", what);
        abort();
    }
}

TempNand* s_nand = nullptr;
u8 s_work[NAND_BLOCK_SIZE];
int s_completions = 0;

void dropReport(const char*) {}
void onDone(s32, NANDCommandBlock*) { ++s_completions; }

// A plain result: OK or negative.
void plain(s32 result, const char* what) { expect(result <= 0, what); }
// A transfer: a count up to length, or negative.
void transfer(s32 result, u32 length, const char* what) { expect(result <= (s32)length, what); }

// An asynchronous call completes once when it started and never when it did not.
void async(s32 started, const char* what) {
    expect(started == NAND_RESULT_OK ? s_completions == 1 : s_completions == 0, what);
    s_completions = 0;
}

int workCopies() {
    DIR* dir = opendir(s_nand->host("/tmp").c_str());
    if (!dir) return -1;
    int n = 0;
    while (struct dirent* e = readdir(dir)) n += e->d_name[0] != '.';
    closedir(dir);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sdkhost::setReportSink(dropReport);
    static TempNand nand;
    s_nand = &nand;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text((const char*)data, size);
    sdkhost::setNandErrors(text.c_str());

    u8 buf[256] = {};
    u32 answer = 0;
    char home[NAND_MAX_PATH];
    NANDFileInfo a = {}, b = {};
    NANDCommandBlock block;
    plain(NANDGetHomeDir(home), "home dir");
    plain(NANDChangeDir("/"), "change dir");
    plain(NANDCreate("f", NAND_PERM_OWNER_READ | NAND_PERM_OWNER_WRITE, 0), "create");
    plain(NANDCheck(5, 2, &answer), "check");
    async(NANDOpenAsync("f", &a, NAND_ACCESS_RW, onDone, &block), "open async");
    transfer(NANDWrite(&a, buf, sizeof buf), sizeof buf, "write");
    async(NANDReadAsync(&a, buf, sizeof buf, onDone, &block), "read async");
    async(NANDCloseAsync(&a, onDone, &block), "close async");
    plain(NANDSimpleSafeOpen("f", &b, NAND_ACCESS_RW, s_work, sizeof s_work), "safe open");
    async(NANDWriteAsync(&b, buf, 100, onDone, &block), "write async");
    transfer(NANDRead(&b, buf, sizeof buf), sizeof buf, "read");
    if (size & 1) async(NANDSimpleSafeCloseAsync(&b, onDone, &block), "safe close");
    else async(NANDSimpleSafeCancelAsync(&b, onDone, &block), "safe cancel");
    plain(NANDDelete("/f"), "delete");

    // Whatever the script left open is closed without it.
    sdkhost::setNandErrors(nullptr);
    sdkhost::setNandQuota(-1, -1);
    NANDClose(&a);
    NANDSimpleSafeCancel(&b);
    NANDDelete("/f");
    expect(workCopies() == 0, "a working copy outlived its handle");
    return 0;
}
