// The Ogg music stream over a damaged file: opening, reading to the end or round the loop, and
// rewinding must end, and never read outside the preloaded file. The first byte sets looping
// and the read size; the rest is the file, written to a disc folder of this run's own. Every
// whole page's checksum is made right again first, so that a mutation reaches the decoder
// instead of only making the framing drop the page.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "fuzz_support.h"
#include "qtools/ogg_vorbis.h"
#include "sdk/host.h"
#include "tarko/audio/logg.h"

using namespace Tarko_lib;

namespace {

std::string s_dir, s_path;

void removeFolder() {
    unlink(s_path.c_str());
    rmdir(s_dir.c_str());
}

} // namespace

// LeakSanitizer: libvorbisfile (1.3.7) loses the list of serial numbers it made for a link of a
// chained file when opening fails in a link after it (a seek or a header refused): one long a
// link, not ours to free, and nothing ov_clear can reach. The fuzzer's quick stacks end inside
// the library, so only the library can be named. Its other allocations are ours to release
// through ov_clear, which the music tests watch under the sanitizers.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* tmp = getenv("TMPDIR");
    s_dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorlin-ogg-fuzz-" + std::to_string(getpid());
    mkdir(s_dir.c_str(), 0755);
    snprintf(sdkhost::config().discDir, sizeof sdkhost::config().discDir, "%s", s_dir.c_str());
    s_path = s_dir + "/cue.ogg";
    atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    qtools::Bytes file(data + 1, data + size);
    qtools::oggSetPageChecksums(file);
    FILE* f = fopen(s_path.c_str(), "wb");
    if (!f) return 0;
    fwrite(file.data(), 1, file.size(), f);
    fclose(f);
    quorlinfuzz::ArenaLeakCheck leaks;
    lOGGStream* s = new lOGGStream("cue.ogg", false);
    s->m_bLoop = (data[0] & 1) != 0;
    static u8 buffer[16384];
    const u32 request = 1 + (u32)(data[0] >> 1) * 97;
    u32 total = 0;
    for (int reads = 0; reads < 64 && total < (1u << 18); ++reads) {
        u32 n = s->Read(buffer, request);
        quorlinfuzz::expect(n <= request, "a read never answers more than it was asked");
        total += n;
        if (n == 0 && !s->m_bLoop) break;
    }
    s->Rewind(false);
    s->Read(buffer, request);
    delete s;
    return 0;
}
