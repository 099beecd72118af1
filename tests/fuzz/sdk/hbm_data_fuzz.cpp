// The home-button menu's data files on any bytes. The first byte picks the file the rest is
// given as: 0 the message table ("home.csv"), 1 the configuration ("config.txt"), 2 a sound
// archive (as "HomeButtonSe.arc" to HBMCreateSound and as "SpeakerSe.arc" in the record).
// Whatever the file, the menu is created, opens and moves on. The configuration and the sound
// archive are also checked against readings of their rules written here apart from the menu's
// own: a file is refused (one report naming it) exactly when those rules say so.
#include <stdint.h>
#include <string.h>

#include <set>
#include <string>

#include "fuzz_common.h"
#include "sdk/hbm.h"

namespace {

using quorlinfuzz::expect;

std::string s_reports;

alignas(32) u8 s_work[0x20000];
alignas(32) u8 s_soundMem[0x18700];

bool configTaken(const std::string& text) {
    if (text.size() > 4096 || text.find('\0') != std::string::npos) return false;
    std::set<std::string> seen;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 255) return false;
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // key = value, blanks (spaces and tabs) allowed around each part
        size_t eq = line.find('=');
        if (eq == std::string::npos) return false;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        auto trim = [](std::string& s) {
            size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
            s = a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
        };
        trim(key);
        trim(value);
        if (key.empty() || key.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") != std::string::npos) return false;
        if (value.empty() || value.find_first_of(" \t") != std::string::npos) return false;
        if (key != "fade_frames" && key != "volume") return false;
        if (!seen.insert(key).second) return false;
        if (value.find_first_not_of("0123456789") != std::string::npos || value.size() > 4) return false;
        long v = strtol(value.c_str(), nullptr, 10);
        if (key == "fade_frames" ? (v < 1 || v > 120) : (v < 0 || v > 100)) return false;
    }
    return true;
}

bool archiveTaken(const u8* d, size_t n) {
    auto be16 = [d](size_t at) { return (unsigned)d[at] * 256u + d[at + 1]; };
    auto be32 = [&be16](size_t at) { return be16(at) * 65536u + be16(at + 2); };
    if (n > 1024 * 1024 || n < 8 || memcmp(d, "QHSE", 4) != 0 || be16(4) != 1) return false;
    unsigned count = be16(6);
    if (count < 1 || count > 4 || n < 8 + 12 * (size_t)count) return false;
    bool seen[4] = {};
    for (unsigned k = 0; k < count; ++k) {
        size_t at = 8 + 12 * (size_t)k;
        unsigned event = be16(at), rate = be16(at + 2);
        uint64_t offset = be32(at + 4), samples = be32(at + 8);
        if (event > 3 || seen[event] || rate < 8000 || rate > 48000 || samples < 1 || samples > 48000) return false;
        if (offset % 2 || offset + 2 * samples > n) return false;
        seen[event] = true;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sdkhost::setReportSink([](const char* text) { s_reports += text; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || data[0] > 2) return 0;
    const u8* file = data + 1;
    u32 fileSize = (u32)(size - 1);
    HBMDataInfo info = {};
    info.mem = s_work;
    info.memSize = sizeof s_work;
    info.backFlag = 1;
    info.frameDelta = 1.2f;
    info.adjustX = info.adjustY = 1.0f;
    info.messageFlag = 1;
    if (data[0] == 0) {
        info.messageBuf = file;
        info.messageSize = fileSize;
    } else if (data[0] == 1) {
        info.configBuf = file;
        info.configSize = fileSize;
    } else {
        info.speakerSoundBuf = file;
        info.speakerSoundSize = fileSize;
    }
    s_reports.clear();
    expect(HBMCreate(&info), "a good record with any file is taken");
    bool refused = !s_reports.empty();
    if (data[0] == 1 && fileSize > 0)
        expect(refused != configTaken(std::string((const char*)file, fileSize)), "config.txt taken by its rules");
    if (data[0] == 2 && fileSize > 0) {
        expect(refused != archiveTaken(file, fileSize), "SpeakerSe.arc taken by its rules");
        s_reports.clear();
        expect(HBMCreateSound(file, fileSize, s_soundMem, sizeof s_soundMem), "sounds always fit the game's memory");
        expect(s_reports.empty() == archiveTaken(file, fileSize), "HomeButtonSe.arc taken by its rules");
    }
    HBMInit();
    HBMControllerData con = {};
    for (int i = 0; i < 3; ++i) expect(HBMCalc(&con) == HBM_SELECT_NULL, "the menu stays open without input");
    HBMDeleteSound();
    return 0;
}
