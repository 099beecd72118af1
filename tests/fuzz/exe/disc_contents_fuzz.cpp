// The disc check on any list of a disc's files: the input is the list, contents.txt, of a folder
// that holds three of a disc's files. A list that reads must give paths on the disc, each once
// per line; the folder is taken exactly when every listed path is one of its files (and the file
// every disc has is there), and refused with a message otherwise; a list that does not read is
// refused with the line at fault.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "disccheck.h"
#include "fuzz_common.h"

namespace {

using quorlinfuzz::expect;

char g_dir[] = "/tmp/quorlin-disc-contents-XXXXXX";
const char* const kFiles[] = {"wii/title.lsb", "wii/audio/a.dsp", kDiscContentsFile};
const char* const kEveryDisc[] = {"wii/title.lsb"};

void collect(const char* path, void* context) { ((std::vector<std::string>*)context)->push_back(path); }

bool isFile(const std::string& path) {
    for (const char* f : kFiles)
        if (path == f) return true;
    return false;
}

bool write(const char* name, const void* data, size_t size) {
    FILE* f = fopen((std::string(g_dir) + "/" + name).c_str(), "wb");
    if (!f) return false;
    const bool ok = size == 0 || fwrite(data, 1, size, f) == size;
    return fclose(f) == 0 && ok;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    expect(mkdtemp(g_dir) != nullptr, "no temporary folder");
    expect(mkdir((std::string(g_dir) + "/wii").c_str(), 0755) == 0 &&
               mkdir((std::string(g_dir) + "/wii/audio").c_str(), 0755) == 0 && write("wii/title.lsb", "probe", 5) &&
               write("wii/audio/a.dsp", "dsp", 3),
           "cannot make the folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> paths;
    char error[160];
    memset(error, 'x', sizeof error);
    const bool read = readDiscContents((const char*)data, size, collect, &paths, error, sizeof error);
    expect(memchr(error, '\0', sizeof error) != nullptr, "a message without its end");
    if (!read) expect(strncmp(error, "line ", 5) == 0 || size > kDiscContentsMaxBytes, "an error that names no line");
    bool allThere = read;
    for (const std::string& p : paths) {
        expect(!p.empty() && p.size() <= kDiscPathMax && p[0] != '/' && p.find('\n') == std::string::npos,
               "a path that is not one");
        expect(("/" + p + "/").find("/../") == std::string::npos && ("/" + p + "/").find("/./") == std::string::npos &&
                   ("/" + p + "/").find("//") == std::string::npos,
               "a path that leaves the disc");
        allThere &= isFile(p);
    }

    expect(write(kDiscContentsFile, data, size), "cannot write the list");
    char why[1024];
    memset(why, 'x', sizeof why);
    const bool taken = checkDiscFolder(g_dir, kEveryDisc, 1, why, sizeof why);
    expect(taken == allThere, taken ? "a list of files not there taken" : "a list of files all there refused");
    expect(memchr(why, '\0', sizeof why) != nullptr, "a refusal without its end");
    if (!taken) expect(strncmp(why, "it lacks ", 9) == 0 || strncmp(why, "its list ", 9) == 0, "a refusal that says nothing");
    return 0;
}
