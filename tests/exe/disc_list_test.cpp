// The disc's list of its files, as mkdisc's writer makes it and as quorlin's disc check reads it:
// the writer's list is taken whole, and a list the writer never makes is refused as damaged, even
// one whose every file is there, so that a list edited by hand or merged from two is not trusted.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "disccheck.h"
#include "qtools/disc_builder.h"

namespace {

typedef std::vector<std::pair<std::string, long>> Listed;

void collect(const char* path, long size, void* context) { ((Listed*)context)->push_back({path, size}); }

// The list's lines, each with its '\n'.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) lines.push_back(text.substr(at, nl + 1 - at));
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

// Names in both cases, one holding bytes above 0x7F, one a folder's name begins and a size of 0:
// where sorting by folder, without regard to case or with signed bytes would give another order.
TEST(DiscList, TheReaderTakesTheWritersListAndRefusesAnyOtherForm) {
    const std::vector<qtools::DiscFile> files = {{"wii/audio/a.dsp", 3},  {"wii/audio.txt", 0},        {"wii/Title.lsb", 5},
                                                 {"wii/fe.LSB", 1200},    {"wii/\xC3\xA9t\xC3\xA9", 7}, {"opening.thp", 10}};
    const std::string list = qtools::discContentsText(files);
    Listed listed;
    char error[kDiscLineMax + 120];
    ASSERT_TRUE(readDiscContents(list.data(), list.size(), collect, &listed, error, sizeof error)) << error << "\n" << list;
    EXPECT_EQ((Listed{{"opening.thp", 10}, {"wii/Title.lsb", 5}, {"wii/audio.txt", 0}, {"wii/audio/a.dsp", 3},
                      {"wii/fe.LSB", 1200}, {"wii/\xC3\xA9t\xC3\xA9", 7}}),
              listed);

    // The list's lines: two of comment, then the six files', then "end 6".
    const std::vector<std::string> lines = linesOf(list);
    ASSERT_EQ(9u, lines.size());
    ASSERT_EQ("end 6\n", lines[8]);
    auto changed = [&](auto change) {
        std::vector<std::string> edited = lines;
        change(edited);
        return joined(edited);
    };
    std::vector<qtools::DiscFile> withATwin = files;
    withATwin.push_back({"wii/FE.lsb", 1200});
    const struct {
        const char* what;
        std::string text, error;
    } damaged[] = {
        {"a line listed twice, the count raised to match",
         changed([](auto& l) {
             l.insert(l.begin() + 4, l[3]);
             l.back() = "end 7\n";
         }),
         "line 5: wii/Title.lsb is listed twice"},
        {"a name listed twice in another case, as the writer lists two such files",
         qtools::discContentsText(withATwin), "line 8: wii/fe.LSB is listed twice, in another case on line 4"},
        {"two lines swapped", changed([](auto& l) { std::swap(l[4], l[5]); }),
         "line 6: wii/audio.txt is out of order: the list is sorted by path, byte by byte"},
        {"the writer's lines sorted another way", changed([](auto& l) { std::swap(l[6], l[7]); }),
         "line 8: wii/fe.LSB is out of order: the list is sorted by path, byte by byte"},
        {"a size with a leading zero", changed([](auto& l) { l[5] = "0" + l[5]; }), "line 6: a number written with a leading zero"},
        {"a size of 0 written 00", changed([](auto& l) { l[4] = "0" + l[4]; }), "line 5: a number written with a leading zero"},
        {"the count with a leading zero", changed([](auto& l) { l.back() = "end 06\n"; }),
         "line 9: a number written with a leading zero"},
        {"a file's line after the end", changed([](auto& l) { l.push_back("1 zzz\n"); }), "line 10: a line after the end line"},
        {"a comment after the end", changed([](auto& l) { l.push_back("# more\n"); }), "line 10: a line after the end line"},
        {"a blank line after the end", changed([](auto& l) { l.push_back("\n"); }), "line 10: a line after the end line"},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        Listed visited;
        EXPECT_FALSE(readDiscContents(d.text.data(), d.text.size(), collect, &visited, error, sizeof error)) << d.text;
        EXPECT_EQ(d.error, error);
    }
}

} // namespace
