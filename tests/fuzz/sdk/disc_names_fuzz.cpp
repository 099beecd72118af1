// Disc names on any text, over a small disc folder made at start, against a resolution of the
// rules written here apart from the disc's own: a path names what its components reach from the
// disc's root, each component the entry of that name or else the one that matches it ignoring
// case; empty components and "." are skipped, and ".." or a component over 255 characters names
// nothing. A name must resolve exactly when the rules reach something; the same thing must keep
// its entry number; a file must open and read as itself, and a folder must not open.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "sdk/dvd.h"
#include "sdk/host.h"
#include "temp_dir.h"

namespace {

using quorlinfuzz::expect;

// The disc: folders end in '/'. Each file holds its own path.
const char* const kDisc[] = {
    "wii/", "wii/title.lsb", "wii/FE.LSB", "wii/Audio/", "wii/Audio/Cues/", "wii/Audio/Cues/Tune.OGG",
    "Save/", "Save/banner.bin", "empty/", "a.b.c", "wii/.hidden",
};

TempDir* g_disc;
std::map<std::string, s32> g_entries;  // what each resolved thing was numbered

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? (char)(a[i] + 32) : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? (char)(b[i] + 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

// The disc entry (as in kDisc, without a folder's '/') the path reaches, or "" for none.
std::string expectedTarget(const std::string& path) {
    std::string at;  // "" is the root
    bool any = false;
    size_t i = 0;
    while (i <= path.size()) {
        size_t end = path.find('/', i);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(i, end - i);
        i = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == ".." || part.size() > 255) return "";
        std::string exact, folded;
        for (const char* entry : kDisc) {
            std::string e = entry;
            if (e.back() == '/') e.pop_back();
            std::string parent = e.find('/') == std::string::npos ? "" : e.substr(0, e.rfind('/'));
            std::string name = e.substr(parent.empty() ? 0 : parent.size() + 1);
            if (parent != at) continue;
            if (name == part) exact = e;
            else if (sameIgnoringCase(name, part) && folded.empty()) folded = e;
        }
        at = !exact.empty() ? exact : folded;
        if (at.empty()) return "";
        any = true;
    }
    return any ? at : "";
}

bool isFolder(const std::string& target) {
    for (const char* entry : kDisc)
        if (target + "/" == entry) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_disc = new TempDir("quorlin-fuzz-disc");
    for (const char* entry : kDisc) {
        std::string path = *g_disc / entry;
        if (path.back() == '/') {
            mkdir(path.c_str(), 0755);
        } else if (FILE* f = fopen(path.c_str(), "wb")) {
            fputs(entry, f);
            fclose(f);
        }
    }
    snprintf(sdkhost::config().discDir, sizeof sdkhost::config().discDir, "%s", g_disc->path().c_str());
    // The folder goes when the fuzzer ends.
    atexit([] { delete g_disc; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A disc path is a C string: it ends at the first NUL.
    std::string path((const char*)data, size);
    path = path.substr(0, path.find('\0'));
    std::string target = expectedTarget(path);
    s32 entry = DVDConvertPathToEntrynum(path.c_str());
    if (target.empty()) {
        expect(entry == -1, "a name that reaches nothing resolved");
        return 0;
    }
    expect(entry >= 0, "a name that reaches something did not resolve");
    auto known = g_entries.emplace(target, entry);
    expect(known.first->second == entry, "one thing got two entry numbers");

    DVDFileInfo file;
    BOOL opened = DVDFastOpen(entry, &file);
    expect(opened == !isFolder(target), isFolder(target) ? "a folder opened" : "a file did not open");
    if (!opened) return 0;
    char bytes[64] = {};
    expect(file.length == target.size(), "a file of another length");
    expect(DVDReadPrio(&file, bytes, (s32)file.length, 0, 2) == (s32)target.size() &&
               memcmp(bytes, target.c_str(), target.size()) == 0,
           "a file read as another");
    DVDClose(&file);
    return 0;
}
