// Localised text: table headers and bodies, plain and compressed, malformed tables mended or
// refused, the sample disc's tables read back, the language state, the system messages and
// SplitTime. Tables come from the text-table writer; bodies it would refuse to write are put
// behind a header line by hand.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include <fstream>
#include <iterator>

#include "framework/ltext.h"
#include "qtools/text_table.h"
#include "report_capture.h"
#include "tarko/io/lmemoryiostream.h"
#include "tarko/platform/lmemory.h"

using namespace Tarko_lib;

namespace {

using Entries = std::vector<qtools::TextEntry>;

// The bytes come back as a std::string so that the tests can search, cut and patch a file before
// loading it. The string may hold NUL bytes, so its size() counts, not strlen.
std::string written(const std::string& language, const Entries& entries, qtools::TextBody kind) {
    qtools::Bytes bytes = qtools::writeTextTable(language, entries, kind);
    return std::string(bytes.begin(), bytes.end());
}
std::string plainTable(const std::string& language, const Entries& entries) {
    return written(language, entries, qtools::TextBody::Plain);
}
std::string compressedTable(const std::string& language, const Entries& entries) {
    return written(language, entries, qtools::TextBody::Compressed);
}
// A header line and a body as given, byte for byte.
std::string rawTable(const std::string& header, const std::string& body) { return header + "\r\n" + body; }
// A compressed table whose size field says size.
std::string claiming(std::string table, unsigned long size) {
    size_t at = table.find('\n') + 1;
    for (int i = 0; i < 4; ++i) table[at + i] = (char)(size >> (8 * i) & 0xFF);
    return table;
}

bool load(const std::string& file) {
    // The stream is given the string's own bytes by address and length, so NUL bytes inside the
    // file count as content. The cast only drops the const that data() carries; the stream is
    // opened for reading.
    lMemoryIOStream stream((void*)file.data(), (u32)file.size(), L_IO_ACCESS_READ);
    return lText::Load(&stream);
}

// Every entry of the loaded table, up to the first id that answers "INVALID SCRIPT ID".
std::vector<std::string> entries() {
    // Needs a loaded table: without one Text(0) answers "SCRIPT NOT LOADED", which does not end
    // the loop. A table entry whose own text was "INVALID SCRIPT ID" would cut the list short.
    std::vector<std::string> all;
    for (int id = 0;; ++id) {
        std::string text = lText::Text(id);
        if (text == "INVALID SCRIPT ID") break;
        all.push_back(text);
    }
    return all;
}

// lText keeps its table, language and callback in static state that outlives a test. Each test
// therefore starts with no table and UK English.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        lText::Reset();
        lText::SetLanguage(L_LANGUAGE_UK_ENGLISH);
    }
    void TearDown() override {
        lText::Reset();
        // Without this, the callback set in SystemTextsByLanguageRow would go on answering for the
        // tests that run after it.
        lText::SetLocalSystemMessageCallback(nullptr);
    }
};

TEST_F(TextTest, TheHeaderNamesTheLanguageWhateverItWasBefore) {
    struct Case {
        std::string file;
        int language;
    };
    // Names match whatever their case, but only as a whole: "ENGLISH" alone is no language, nor is
    // a long header that merely ends in ITALIAN. An unknown or empty name still loads and sets
    // L_LANGUAGE_NONE.
    const Case cases[] = {
        {plainTable("FRENCH", {}), L_LANGUAGE_FRENCH},
        {plainTable("uk_english", {}), L_LANGUAGE_UK_ENGLISH},
        {plainTable("Dutch", {}), L_LANGUAGE_DUTCH},
        {plainTable("ENGLISH", {}), L_LANGUAGE_NONE},
        {plainTable("", {}), L_LANGUAGE_NONE},
        {"ITALIAN\n", L_LANGUAGE_ITALIAN},
        {"GER\rMAN\n", L_LANGUAGE_GERMAN},  // CR bytes anywhere in the header are dropped
        {"SPANISH", L_LANGUAGE_SPANISH},    // the end of the stream ends the header too
        {plainTable(std::string(100, 'X') + "ITALIAN", {}), L_LANGUAGE_NONE},
        {compressedTable("CANADIAN_ENGLISH", {}), L_LANGUAGE_CANADIAN_ENGLISH},
        {compressedTable("", {}), L_LANGUAGE_NONE},
    };
    for (const Case& c : cases) {
        // Start from a language other than the expected one, or a load that never touched the
        // language could pass. German is the usual start; the case that expects German starts from
        // Dutch.
        lText::SetLanguage(L_LANGUAGE_GERMAN == c.language ? L_LANGUAGE_DUTCH : L_LANGUAGE_GERMAN);
        EXPECT_TRUE(load(c.file)) << c.file;
        EXPECT_EQ(lText::GetLanguage(), c.language) << c.file;
        EXPECT_TRUE(entries().empty()) << c.file;
        // An empty table differs from none at all: it answers "INVALID SCRIPT ID" where a missing
        // one answers "SCRIPT NOT LOADED".
        EXPECT_STREQ(lText::Text(0), "INVALID SCRIPT ID") << "loaded, and empty";
    }
}

TEST_F(TextTest, LoadingLogsTheLanguageByItsTableName) {
    ReportCapture log;
    // The header is in lower case and the log line in upper case, so the name logged is not an
    // echo of the header.
    ASSERT_TRUE(load(plainTable("french", {})));
    EXPECT_NE(log.text().find("lText::Load: Language set to FRENCH\n"), std::string::npos) << log.text();
}

TEST_F(TextTest, EntriesReadBackPlainAndCompressed) {
    struct Case {
        const char* what;
        Entries entries;
        std::vector<std::string> texts;
    };
    // In "escapes go on after a newline" the source characters are \n\n\\n\x. The first two pairs
    // become newlines. A double backslash is no escape, so its first backslash stays and its
    // second joins the n as a third newline; \x stays as written. In "several lines" the
    // identifier b occurs twice and both texts are kept, because ids follow the order of the
    // lines.
    const Case cases[] = {
        {"escape", {{"0", "A\\nB"}}, {"A\nB"}},
        {"only the first space ends the identifier", {{"TITLE", "two words"}}, {"two words"}},
        {"quotes inside stay", {{"q", "say \"hi\" twice"}}, {"say \"hi\" twice"}},
        {"empty text", {{"x", ""}}, {""}},
        {"several lines, ids not read", {{"b", "one"}, {"a", "two"}, {"b", "three"}}, {"one", "two", "three"}},
        {"escapes go on after a newline", {{"a", "\\n\\n\\\\n\\x"}}, {"\n\n\\\n\\x"}},
        {"ISO-8859-1 bytes pass", {{"a", "caf\xE9"}}, {"caf\xE9"}},
        {"no entry", {}, {}},
    };
    // Both kinds of body must give the same texts, so each case runs through both.
    for (auto kind : {qtools::TextBody::Plain, qtools::TextBody::Compressed}) {
        for (const Case& c : cases) {
            ASSERT_TRUE(load(written("FRENCH", c.entries, kind))) << c.what;
            EXPECT_EQ(lText::GetLanguage(), L_LANGUAGE_FRENCH);
            EXPECT_EQ(entries(), c.texts) << c.what << (kind == qtools::TextBody::Plain ? " (plain)" : " (compressed)");
        }
    }
}

// The size field decides how much of the zlib stream is the body.
TEST_F(TextTest, ACompressedBodyIsExactlyItsStatedSize) {
    std::string table = compressedTable("FRENCH", {{"0", "ABCDEFGHIJ"}});
    // The body is 0 "ABCDEFGHIJ" with CR LF: identifier, space, two quotes, ten letters and two
    // line-end bytes make 16, or 0x10. The explicit length 4 keeps the NUL bytes in the expected
    // string.
    ASSERT_EQ(table.substr(strlen("ZZFRENCH\r\n"), 4), std::string("\x10\x00\x00\x00", 4)) << "a 16-byte body";
    ASSERT_TRUE(load(table));
    EXPECT_EQ(lText::GetLanguage(), L_LANGUAGE_FRENCH);
    EXPECT_EQ(entries(), std::vector<std::string>{"ABCDEFGHIJ"});

    // The first line, a "x" with CR LF, takes 7 bytes, so a size of 6 stops right after its CR.
    // That CR is enough to complete the entry, and line b is never seen although the stream holds
    // it.
    ASSERT_TRUE(load(claiming(compressedTable("FRENCH", {{"a", "x"}, {"b", "y"}}), 6)));
    EXPECT_EQ(entries(), std::vector<std::string>{"x"}) << "the first line and its CR";
}

// Every table of the sample disc, written compressed as the disc has it, reads back as its
// source says.
TEST_F(TextTest, TheDiscTablesReadBack) {
    // The ids are written as numbers rather than as enum names, so a change to the numbering of
    // the languages fails here.
    const struct {
        const char* file;
        const char* language;
        int id;
    } tables[] = {
        {"uk_english", "UK_ENGLISH", 1}, {"us_english", "US_ENGLISH", 2}, {"canadian_english", "CANADIAN_ENGLISH", 3},
        {"french", "FRENCH", 4},         {"italian", "ITALIAN", 5},       {"german", "GERMAN", 6},
        {"spanish", "SPANISH", 7},       {"dutch", "DUTCH", 8},
    };
    for (const auto& t : tables) {
        // QUORLIN_DISC_SOURCES must expand to a string literal, since it is joined to "/text/" as
        // an adjacent literal. Binary mode keeps the line ends and the ISO-8859-1 bytes as they
        // are on disk.
        std::ifstream in(std::string(QUORLIN_DISC_SOURCES "/text/") + t.file + ".txt", std::ios::binary);
        ASSERT_TRUE(in) << t.file;
        qtools::TextSource source =
            qtools::readTextSource(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        // A source with problems stops the test here, before its entries are used for both the
        // table and the expected texts.
        ASSERT_TRUE(source.problems.empty()) << t.file;
        ASSERT_TRUE(load(compressedTable(t.language, source.entries))) << t.file;
        EXPECT_EQ(lText::GetLanguage(), t.id) << t.file;
        std::vector<std::string> expected;
        for (const qtools::TextEntry& e : source.entries) {
            std::string text = e.text;
            // Does to the source text what loading does to the table. Each pass turns one
            // backslash-n pair into a single newline, which cannot form a new pair, so searching
            // again from the start comes to an end.
            for (size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
            expected.push_back(text);
        }
        EXPECT_EQ(entries(), expected) << t.file;
    }
}

// Lines that are not `identifier "text"` get the empty text (and one log line for the table),
// and the walk stays inside the body whatever the CR, LF and NUL bytes do.
TEST_F(TextTest, MalformedLinesGetTheEmptyTextAndTheRestStays) {
    struct Case {
        const char* what;
        std::string body;
        std::vector<std::string> entries;
        bool logged;
    };
    // In each of these cases the number of entries equals the number of CR bytes: a CR ends a
    // line, while LF and NUL never add one. In "CR CR LF" the second CR closes an empty line,
    // which gives {"x", ""}. Bodies with a NUL inside pass their length, 10 or 13, because
    // std::string would otherwise stop at the NUL.
    const Case cases[] = {
        {"no space", "NOSPACE\r\nok \"fine\"\r\n", {"", "fine"}, true},
        {"no closing quote", "a \"open\r\nok \"fine\"\r\n", {"", "fine"}, true},
        {"no opening quote", "a text\"\r\n", {""}, true},
        {"one quote only", "a \"\r\n", {""}, true},
        {"nothing after the space", "a \r\n", {""}, true},
        {"body starts with CR", "\r\nb \"x\"\r\n", {"", "x"}, true},
        {"a last line without CR is no entry", "a \"one\"\r\nb \"two\"", {"one"}, false},
        {"no CR at all", "a \"one\"\n", {}, false},
        {"CR CR LF", "a \"x\"\r\r\n", {"x", ""}, true},
        {"NUL and CRs without text", std::string("a \"x\"\r\n\0\r\r", 10), {"x", "", ""}, true},
        {"CR without LF ends its line", "a \"x\"\rb \"y\"\r\n", {"x", "y"}, false},
        {"CR as the last byte", "a \"x\"\r", {"x"}, false},
        {"NUL inside a line ends it", std::string("a \"x\"\0b \"y\"\r\n", 13), {"x"}, false},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a log line from an earlier table cannot count for this
        // one.
        ReportCapture log;
        ASSERT_TRUE(load(rawTable("UK_ENGLISH", c.body))) << c.what;
        EXPECT_EQ(entries(), c.entries) << c.what;
        bool logged = log.text().find("not an identifier and a quoted text") != std::string::npos;
        EXPECT_EQ(logged, c.logged) << c.what << ": " << log.text();
    }
}

TEST_F(TextTest, FilesThatCannotBeReadWholeAreRefused) {
    const std::string good = compressedTable("FRENCH", {{"a", "x"}});
    Entries many;
    // The texts vary from line to line, for example entry 2 is 15838 % 1000 * 2 = 1676, so the
    // stream is long enough that cutting it in half loses real data and not just its last bytes.
    for (int i = 0; i < 300; ++i) many.push_back({std::to_string(i), std::to_string(i * 7919 % 1000 * i)});
    std::string cut = compressedTable("FRENCH", many);
    cut.resize(cut.size() / 2);
    std::string corrupt = good;
    // The first byte of the zlib stream lies behind the header line and the four size bytes. Its
    // low four bits are 8 for deflate; the XOR turns them into 13, which zlib does not accept.
    corrupt[strlen("ZZFRENCH\r\n") + 4] ^= 0x55;  // zlib's own header
    struct Case {
        const char* what;
        std::string file;
    };
    // The body of good inflates to 7 bytes, so claiming 8 asks for one byte more than the stream
    // yields. The last case is a plain table, so the limit on entries does not depend on
    // compression.
    const Case cases[] = {
        {"size wraps", claiming(good, 0xFFFFFFFFul)},
        {"size above 16 MB", claiming(good, lText::kMaxBodySize + 1)},
        {"size above what inflates", claiming(good, strlen("a \"x\"\r\n") + 1)},
        {"zlib stream cut short", cut},
        {"zlib stream corrupt", corrupt},
        {"no zlib stream", rawTable("ZZFRENCH", std::string("\x04\x00\x00\x00", 4) + "0 \"\"")},
        {"size field cut short", rawTable("ZZFRENCH", std::string("\x07\x00", 2))},
        {"too many lines", rawTable("FRENCH", std::string(lText::kMaxEntries + 1, '\r'))},
    };
    for (const Case& c : cases) {
        // Load a valid German table first, so that the checks below can tell what a refusal drops
        // and what it keeps: the table goes, but the language stays German although the refused
        // header says FRENCH.
        ASSERT_TRUE(load(plainTable("GERMAN", {{"a", "x"}})));
        ReportCapture log;
        EXPECT_FALSE(load(c.file)) << c.what;
        EXPECT_STREQ(lText::Text(0), "SCRIPT NOT LOADED") << c.what << ": the old table is gone, no new one";
        EXPECT_EQ(lText::GetLanguage(), L_LANGUAGE_GERMAN) << c.what;
        // The capture began after the German table was loaded, so this line can only come from the
        // refused load.
        EXPECT_NE(log.text().find("lText::Load: "), std::string::npos) << c.what;
    }
    EXPECT_TRUE(load(rawTable("FRENCH", std::string(lText::kMaxEntries, '\r')))) << "the most lines a table may have";
}

TEST_F(TextTest, TablesKeepNoBlockOnceReplacedRefusedOrReset) {
    const std::string first = compressedTable("FRENCH", {{"a", "x"}, {"b", "y"}});
    const std::string second = plainTable("GERMAN", {{"c", "z"}});
    // The two lines inflate to 14 bytes, so a stated size of 100 makes the load fail.
    const std::string refused = claiming(first, 100);
    // Counted while no table is loaded, since SetUp has just reset the state. The count must
    // return to this value after a replacement followed by a refusal, and again after a load and a
    // Reset.
    int before = memStats.numAllocs;
    ASSERT_TRUE(load(first));
    ASSERT_TRUE(load(second));
    EXPECT_FALSE(load(refused));
    EXPECT_EQ(memStats.numAllocs, before);
    ASSERT_TRUE(load(first));
    lText::Reset();
    EXPECT_EQ(memStats.numAllocs, before);
}

TEST_F(TextTest, TextsAnswerWhenNoTableIsLoadedAndOutsideTheTable) {
    EXPECT_STREQ(lText::Text(0), "SCRIPT NOT LOADED");
    ASSERT_TRUE(load(plainTable("FRENCH", {{"a", "x"}, {"b", "y"}})));
    // Two entries have ids 0 and 1, so 2 is the first id past the end.
    EXPECT_STREQ(lText::Text(1), "y");
    EXPECT_STREQ(lText::Text(2), "INVALID SCRIPT ID");
    EXPECT_STREQ(lText::Text(-1), "INVALID SCRIPT ID");
    {
        ReportCapture log;
        lText::Reset();
        EXPECT_EQ(log.text(), "lText::Reset\n");
    }
    EXPECT_STREQ(lText::Text(0), "SCRIPT NOT LOADED");
}

TEST_F(TextTest, LanguageAndSupportedLanguages) {
    struct Case {
        int asked, result;
    };
    // German is id 6. An id outside 1 to 8 leaves it in place, 0 included, so SetLanguage cannot
    // clear the language, while loading a table with an unknown header can.
    const Case cases[] = {{0, 6}, {9, 6}, {-1, 6}, {1, 1}, {8, 8}, {3, 3}};
    for (const Case& c : cases) {
        lText::SetLanguage(L_LANGUAGE_GERMAN);
        lText::SetLanguage(c.asked);
        EXPECT_EQ(lText::GetLanguage(), c.result) << c.asked;
    }

    lArray<int> list;
    list.Push(L_LANGUAGE_US_ENGLISH);
    list.Push(L_LANGUAGE_FRENCH);
    lText::SetSupportedLanguages(list);
    // Pushed after the list was handed over, so a stored reference would show three languages
    // instead of two.
    list.Push(L_LANGUAGE_DUTCH);
    lArray<int> copy = lText::GetSupportedLanguages();
    ASSERT_EQ(copy.Size(), 2) << "a copy was taken";
    EXPECT_EQ(copy(0), L_LANGUAGE_US_ENGLISH);
    EXPECT_EQ(copy(1), L_LANGUAGE_FRENCH);
    lText::Reset();
    EXPECT_EQ(lText::GetSupportedLanguages().Size(), 0);
}

// The callback takes the language first and the id second, the reverse of SystemText. It answers
// one pair only, so swapped arguments would give "other".
const char* fromGame(int language, int id) { return language == 4 && id == 101 ? "remote lost" : "other"; }

TEST_F(TextTest, SystemTextsByLanguageRow) {
    struct Case {
        int id, language;
        const char* text;
    };
    const Case cases[] = {
        {103, L_LANGUAGE_NONE, "NO LANGUAGE SET"},
        {101, L_LANGUAGE_UK_ENGLISH, "Communications with the Wii Remote have been interrupted."},
        {79, L_LANGUAGE_UK_ENGLISH, "Return to the Wii Menu Screen"},
        {79, L_LANGUAGE_US_ENGLISH, "Return to the Wii Menu"},
        {143, L_LANGUAGE_US_ENGLISH, "Are you sure you want to return to the Wii Menu?"},
        {64, L_LANGUAGE_US_ENGLISH, "This file cannot be used becuase the data is corrupted"},
        // Canadian English: its own texts where it has them, the blanks filled from US English.
        {48, L_LANGUAGE_CANADIAN_ENGLISH, "Continue Without Saving"},
        {143, L_LANGUAGE_CANADIAN_ENGLISH, "Are you sure you want to return to the Wii Menu?"},
        {103, L_LANGUAGE_CANADIAN_ENGLISH, "Please insert the QUORLIN COLLECTION Game Disc."},
        {101, L_LANGUAGE_CANADIAN_ENGLISH, "Communications with the Wii Remote have been interrupted."},
        {82, L_LANGUAGE_CANADIAN_ENGLISH, "Return to the Wii Menu"},
        // ISO-8859-1, as the tables are.
        {127, L_LANGUAGE_ITALIAN, "S\xCC"},
        {101, L_LANGUAGE_GERMAN, "Die Verbindung zur Wii-Fernbedienung wurde unterbrochen."},
        {143, L_LANGUAGE_SPANISH, "\xBFSeguro que quieres volver al men\xFA de Wii?"},
    };
    for (const Case& c : cases) EXPECT_STREQ(lText::SystemText(c.id, c.language), c.text) << c.id << "/" << c.language;

    // From here the callback's answer replaces the built-in text: French message 101 comes from
    // fromGame. The two further arguments have no place in the callback's signature.
    lText::SetLocalSystemMessageCallback(fromGame);
    EXPECT_STREQ(lText::SystemText(101, 4, 17, "ignored"), "remote lost");
}

// Every text the system shows, in every language: written, and not the idle placeholder.
TEST_F(TextTest, EveryLanguageHasEveryMessageInUse) {
    // Together with the ranges below, these are the ids that must have a real text of their own in
    // every language.
    std::vector<int> inUse = {48, 50, 76, 91, 101, 103, 104, 105, 127, 128, 143, 144};
    for (int id = 59; id <= 66; ++id) inUse.push_back(id);
    for (int id = 69; id <= 74; ++id) inUse.push_back(id);
    for (int id = 78; id <= 88; ++id) inUse.push_back(id);

    for (int language = 0; language < L_NUM_LANGUAGES; ++language) {
        for (int id = 0; id < L_NUM_SYSTEM_MESSAGES; ++id) {
            // The table is one flat array with a row of L_NUM_SYSTEM_MESSAGES texts for each
            // language. It is read directly here, so neither SystemText nor a callback can hide a
            // blank.
            const char* text = SYSTEM_MESSAGES[language * L_NUM_SYSTEM_MESSAGES + id];
            ASSERT_NE(text, nullptr);
            EXPECT_GT(strlen(text), 0u) << "no blank message: " << language << "/" << id;
            for (const char* p = text; *p; ++p) {
                unsigned char c = (unsigned char)*p;
                // Accepts 0x20 to 0x7E and 0xA0 to 0xFF. Control characters fail, newlines
                // included, as do the bytes from 0x7F to 0x9F. The cast to unsigned char matters,
                // since a plain char may be negative for accented letters.
                EXPECT_TRUE((c >= 0x20 && c < 0x7F) || c >= 0xA0) << "printable ISO-8859-1: " << language << "/" << id;
            }
        }
    }
    // Starts after L_LANGUAGE_NONE, whose row need not have a separate text for each message.
    for (int language = L_LANGUAGE_UK_ENGLISH; language < L_NUM_LANGUAGES; ++language) {
        // Message 0 serves as the placeholder of each language. Held as a std::string, it is
        // compared by content; two char pointers would be compared by address.
        const std::string idle = lText::SystemText(0, language);
        for (int id : inUse) EXPECT_NE(lText::SystemText(id, language), idle) << language << "/" << id;
    }
}

TEST(SplitTimeTest, SplitsIntoSecondsMinutesAndHours) {
    struct Case {
        int seconds;
        bool askHours;
        int s, m, h;
    };
    // 3725 seconds are 1 h 2 min 5 s. Without an hours output the hour stays in the minutes,
    // giving 62 min 5 s. Negative times round towards zero, so -75 is -1 min and -15 s, and hours
    // do not roll over into days: 90061 gives 25.
    const Case cases[] = {
        {59, true, 59, 0, 0},   {3600, false, 0, 60, -1}, {3725, true, 5, 2, 1},
        {3725, false, 5, 62, -1}, {0, true, 0, 0, 0},     {-75, true, -15, -1, 0},
        {90061, true, 1, 1, 25},
    };
    for (const Case& c : cases) {
        // The start values show which outputs were written: no case expects -9, and h must still
        // be -1 when its address was not passed.
        int s = -9, m = -9, h = -1;
        SplitTime(c.seconds, &s, &m, c.askHours ? &h : nullptr);
        EXPECT_EQ(s, c.s) << c.seconds;
        EXPECT_EQ(m, c.m) << c.seconds;
        EXPECT_EQ(h, c.h) << c.seconds;
    }
    int minutes = 0;
    SplitTime(300, nullptr, &minutes, nullptr);
    EXPECT_EQ(minutes, 5) << "null outputs are skipped";
}

} // namespace
