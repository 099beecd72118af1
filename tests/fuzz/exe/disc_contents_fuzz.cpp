// The disc check on any list of a disc's files: the input is the list, contents.txt, of a folder
// that holds two of a disc's files. A list that reads must give sizes and paths on the disc, each
// once per line, in the order mkdisc writes them and each name once in any case; the folder is taken exactly when every listed path is one of its files, found
// as the disc's reader finds names (in any case), at the size listed (and the file every disc has
// is there), and refused with a message otherwise; a list that does not read is refused with the
// line at fault, or as empty, cut short or too large.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../support/temp_dir.h"
#include "disccheck.h"
#include "fuzz_common.h"

namespace {

using quorlinfuzz::expect;

// The folder, under TMPDIR, removed with what it holds as the run ends.
const TempDir g_temp("quorlin-disc-contents");
const char* const g_dir = g_temp.path().c_str();
// The folder's files and their sizes; the list's own is the input's.
const struct {
    const char* path;
    long size;
} kFiles[] = {{"wii/title.lsb", 5}, {"wii/audio/a.dsp", 3}, {kDiscContentsFile, -1}};
const char* const kEveryDisc[] = {"wii/title.lsb"};

typedef std::vector<std::pair<std::string, long>> Listed;

void collect(const char* path, long size, void* context) { ((Listed*)context)->push_back({path, size}); }

bool isFile(const std::string& path, long size, long listSize) {
    for (const auto& f : kFiles)
        if (strcasecmp(path.c_str(), f.path) == 0) return size == (f.size < 0 ? listSize : f.size);
    return false;
}

bool write(const char* name, const void* data, size_t size) {
    FILE* f = fopen((std::string(g_dir) + "/" + name).c_str(), "wb");
    if (!f) return false;
    const bool ok = size == 0 || fwrite(data, 1, size, f) == size;
    return fclose(f) == 0 && ok;
}

bool startsWith(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    expect(g_temp.ok(), "no temporary folder");
    expect(mkdir((std::string(g_dir) + "/wii").c_str(), 0755) == 0 &&
               mkdir((std::string(g_dir) + "/wii/audio").c_str(), 0755) == 0 && write("wii/title.lsb", "probe", 5) &&
               write("wii/audio/a.dsp", "dsp", 3),
           "cannot make the folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Listed listed;
    char error[kDiscLineMax + 120];
    memset(error, 'x', sizeof error);
    const bool read = readDiscContents((const char*)data, size, collect, &listed, error, sizeof error);
    expect(memchr(error, '\0', sizeof error) != nullptr, "a message without its end");
    if (!read) expect(startsWith(error, "line ") || startsWith(error, "it is "), "an error that names no line");
    bool allThere = read;
    std::set<std::string> folded;
    for (size_t i = 0; read && i < listed.size(); ++i) {
        const std::string& p = listed[i].first;
        expect(i == 0 || sdkhost::discContentsBefore(listed[i - 1].first.data(), listed[i - 1].first.size(), p.data(), p.size()),
               "a list out of the writer's order read");
        std::string lower = p;
        for (char& c : lower) c = c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
        expect(folded.insert(lower).second, "a name listed twice read");
    }
    for (const auto& [p, fileSize] : listed) {
        expect(!p.empty() && p.size() <= kDiscPathMax && p[0] != '/' && p.find('\n') == std::string::npos,
               "a path that is not one");
        expect(("/" + p + "/").find("/../") == std::string::npos && ("/" + p + "/").find("/./") == std::string::npos &&
                   ("/" + p + "/").find("//") == std::string::npos,
               "a path that leaves the disc");
        expect(fileSize >= 0, "a size below 0");
        allThere &= isFile(p, fileSize, (long)size);
    }

    expect(write(kDiscContentsFile, data, size), "cannot write the list");
    char why[1024];
    memset(why, 'x', sizeof why);
    const bool taken = checkDiscFolder(g_dir, kEveryDisc, 1, why, sizeof why);
    expect(taken == allThere, taken ? "a list of files not there taken" : "a list of files all there refused");
    expect(memchr(why, '\0', sizeof why) != nullptr, "a refusal without its end");
    if (!taken)
        expect(startsWith(why, "it lacks ") || startsWith(why, "it holds ") || startsWith(why, "its list "),
               "a refusal that says nothing");
    return 0;
}
