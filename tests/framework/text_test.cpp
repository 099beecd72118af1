// Localised text: table headers and bodies, plain and compressed, malformed tables mended or
// refused, the language state, the system messages and SplitTime.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "framework/ltext.h"
#include "report_capture.h"
#include "tarko/io/lmemoryiostream.h"
#include "tarko/platform/lmemory.h"
#include "text_table_file.h"

using namespace Tarko_lib;

namespace {

bool load(const std::string& file) {
    lMemoryIOStream stream((void*)file.data(), (u32)file.size(), L_IO_ACCESS_READ);
    return lText::Load(&stream);
}

// Every entry of the loaded table, up to the first id that answers "INVALID SCRIPT ID".
std::vector<std::string> entries() {
    std::vector<std::string> all;
    for (int id = 0;; ++id) {
        std::string text = lText::Text(id);
        if (text == "INVALID SCRIPT ID") break;
        all.push_back(text);
    }
    return all;
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        lText::Reset();
        lText::SetLanguage(L_LANGUAGE_UK_ENGLISH);
    }
    void TearDown() override {
        lText::Reset();
        lText::SetLocalSystemMessageCallback(nullptr);
    }
};

TEST_F(TextTest, TheHeaderNamesTheLanguageWhateverItWasBefore) {
    struct Case {
        std::string file;
        int language;
    };
    const Case cases[] = {
        {texttable::plain("FRENCH", ""), L_LANGUAGE_FRENCH},
        {texttable::plain("uk_english", ""), L_LANGUAGE_UK_ENGLISH},
        {texttable::plain("Dutch", "") , L_LANGUAGE_DUTCH},
        {texttable::plain("ENGLISH", ""), L_LANGUAGE_NONE},
        {texttable::plain("", ""), L_LANGUAGE_NONE},
        {"GER\rMAN\n", L_LANGUAGE_GERMAN},  // CR bytes anywhere in the header are dropped
        {"SPANISH", L_LANGUAGE_SPANISH},    // the end of the stream ends the header too
        {texttable::plain(std::string(100, 'X') + "ITALIAN", ""), L_LANGUAGE_NONE},
        {texttable::compressed("CANADIAN_ENGLISH", ""), L_LANGUAGE_CANADIAN_ENGLISH},
        {texttable::compressed("", ""), L_LANGUAGE_NONE},
    };
    for (const Case& c : cases) {
        lText::SetLanguage(L_LANGUAGE_GERMAN == c.language ? L_LANGUAGE_DUTCH : L_LANGUAGE_GERMAN);
        EXPECT_TRUE(load(c.file)) << c.file;
        EXPECT_EQ(lText::GetLanguage(), c.language) << c.file;
        EXPECT_TRUE(entries().empty()) << c.file;
        EXPECT_STREQ(lText::Text(0), "INVALID SCRIPT ID") << "loaded, and empty";
    }
}

TEST_F(TextTest, LoadingLogsTheLanguageByItsTableName) {
    ReportCapture log;
    ASSERT_TRUE(load(texttable::plain("french", "")));
    EXPECT_NE(log.text().find("lText::Load: Language set to FRENCH\n"), std::string::npos) << log.text();
}

TEST_F(TextTest, BodiesSplitIntoOneEntryPerLinePlainAndCompressed) {
    struct Case {
        const char* what;
        std::string body;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"escape", "0 \"A\\nB\"\r\n", {"A\nB"}},
        {"only the first space ends the identifier", "TITLE \"two words\"\r\n", {"two words"}},
        {"quotes inside stay", "q \"say \"hi\" twice\"\r\n", {"say \"hi\" twice"}},
        {"empty text", "x \"\"\r\n", {""}},
        {"several lines, ids not read", "b \"one\"\r\na \"two\"\r\nb \"three\"\r\n", {"one", "two", "three"}},
        {"a last line without CR is no entry", "a \"one\"\r\nb \"two\"", {"one"}},
        {"escapes go on after a newline", "a \"\\n\\n\\\\n\\x\"\r\n", {"\n\n\\\n\\x"}},
        {"Latin-1 bytes pass", "a \"caf\xE9\"\r\n", {"caf\xE9"}},
        {"no line at all", "", {}},
        {"no CR at all", "a \"one\"\n", {}},
    };
    for (bool packed : {false, true}) {
        for (const Case& c : cases) {
            std::string file = packed ? texttable::compressed("FRENCH", c.body) : texttable::plain("FRENCH", c.body);
            ASSERT_TRUE(load(file)) << c.what;
            EXPECT_EQ(lText::GetLanguage(), L_LANGUAGE_FRENCH);
            EXPECT_EQ(entries(), c.entries) << c.what << (packed ? " (compressed)" : " (plain)");
        }
    }
}

// The size field decides how much of the zlib stream is the body.
TEST_F(TextTest, ACompressedBodyIsExactlyItsStatedSize) {
    const std::string body = "0 \"ABCDEFGHIJ\"\r\n";  // 16 bytes
    ASSERT_EQ(body.size(), 16u);
    std::string file = "ZZFRENCH\n" + std::string("\x10\x00\x00\x00", 4) + texttable::deflated(body);
    ASSERT_TRUE(load(file));
    EXPECT_EQ(lText::GetLanguage(), L_LANGUAGE_FRENCH);
    EXPECT_EQ(entries(), std::vector<std::string>{"ABCDEFGHIJ"});

    ASSERT_TRUE(load(texttable::compressedClaiming("FRENCH", "a \"x\"\r\nb \"y\"\r\n", 6)));
    EXPECT_EQ(entries(), std::vector<std::string>{"x"}) << "the first line and its CR";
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
    const Case cases[] = {
        {"no space", "NOSPACE\r\nok \"fine\"\r\n", {"", "fine"}, true},
        {"no closing quote", "a \"open\r\nok \"fine\"\r\n", {"", "fine"}, true},
        {"no opening quote", "a text\"\r\n", {""}, true},
        {"one quote only", "a \"\r\n", {""}, true},
        {"nothing after the space", "a \r\n", {""}, true},
        {"body starts with CR", "\r\nb \"x\"\r\n", {"", "x"}, true},
        {"CR CR LF", "a \"x\"\r\r\n", {"x", ""}, true},
        {"NUL and CRs without text", std::string("a \"x\"\r\n\0\r\r", 10), {"x", "", ""}, true},
        {"CR without LF ends its line", "a \"x\"\rb \"y\"\r\n", {"x", "y"}, false},
        {"CR as the last byte", "a \"x\"\r", {"x"}, false},
        {"NUL inside a line ends it", std::string("a \"x\"\0b \"y\"\r\n", 13), {"x"}, false},
    };
    for (const Case& c : cases) {
        ReportCapture log;
        ASSERT_TRUE(load(texttable::plain("UK_ENGLISH", c.body))) << c.what;
        EXPECT_EQ(entries(), c.entries) << c.what;
        bool logged = log.text().find("not an identifier and a quoted text") != std::string::npos;
        EXPECT_EQ(logged, c.logged) << c.what << ": " << log.text();
    }
}

TEST_F(TextTest, FilesThatCannotBeReadWholeAreRefused) {
    const std::string good = "a \"x\"\r\n";
    std::string long_;
    for (int i = 0; i < 300; ++i) long_ += std::to_string(i * 7919 % 1000) + " \"" + std::to_string(i * i) + "\"\r\n";
    std::string cut = texttable::compressed("FRENCH", long_);
    cut.resize(cut.size() / 2);
    std::string corrupt = texttable::compressed("FRENCH", good);
    corrupt[strlen("ZZFRENCH\n") + 4] ^= 0x55;  // zlib's own header
    struct Case {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        {"size wraps", texttable::compressedClaiming("FRENCH", good, 0xFFFFFFFFul)},
        {"size above 16 MB", texttable::compressedClaiming("FRENCH", good, lText::kMaxBodySize + 1)},
        {"size above what inflates", texttable::compressedClaiming("FRENCH", good, good.size() + 1)},
        {"zlib stream cut short", cut},
        {"zlib stream corrupt", corrupt},
        {"no zlib stream", "ZZFRENCH\n" + texttable::littleEndian32(4) + "0 \"\""},
        {"size field cut short", std::string("ZZFRENCH\n\x07\x00", 11)},
        {"too many lines", texttable::plain("FRENCH", std::string(lText::kMaxEntries + 1, '\r'))},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(load(texttable::plain("GERMAN", good)));
        ReportCapture log;
        EXPECT_FALSE(load(c.file)) << c.what;
        EXPECT_STREQ(lText::Text(0), "SCRIPT NOT LOADED") << c.what << ": the old table is gone, no new one";
        EXPECT_EQ(lText::GetLanguage(), L_LANGUAGE_GERMAN) << c.what;
        EXPECT_NE(log.text().find("lText::Load: "), std::string::npos) << c.what;
    }
    EXPECT_TRUE(load(texttable::plain("FRENCH", std::string(lText::kMaxEntries, '\r')))) << "the most lines a table may have";
}

TEST_F(TextTest, TablesKeepNoBlockOnceReplacedRefusedOrReset) {
    const std::string first = texttable::compressed("FRENCH", "a \"x\"\r\nb \"y\"\r\n");
    const std::string second = texttable::plain("GERMAN", "c \"z\"\r\n");
    const std::string refused = texttable::compressedClaiming("FRENCH", "a \"x\"\r\n", 100);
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
    ASSERT_TRUE(load(texttable::plain("FRENCH", "a \"x\"\r\nb \"y\"\r\n")));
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
    list.Push(L_LANGUAGE_DUTCH);
    lArray<int> copy = lText::GetSupportedLanguages();
    ASSERT_EQ(copy.Size(), 2) << "a copy was taken";
    EXPECT_EQ(copy(0), L_LANGUAGE_US_ENGLISH);
    EXPECT_EQ(copy(1), L_LANGUAGE_FRENCH);
    lText::Reset();
    EXPECT_EQ(lText::GetSupportedLanguages().Size(), 0);
}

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
        // Canadian English: the Part's texts where it has them, its blanks filled.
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

    lText::SetLocalSystemMessageCallback(fromGame);
    EXPECT_STREQ(lText::SystemText(101, 4, 17, "ignored"), "remote lost");
}

// Every text the system shows, in every language: written, and not the idle placeholder.
TEST_F(TextTest, EveryLanguageHasEveryMessageInUse) {
    std::vector<int> inUse = {48, 50, 76, 91, 101, 103, 104, 105, 127, 128, 143, 144};
    for (int id = 59; id <= 66; ++id) inUse.push_back(id);
    for (int id = 69; id <= 74; ++id) inUse.push_back(id);
    for (int id = 78; id <= 88; ++id) inUse.push_back(id);

    for (int language = 0; language < L_NUM_LANGUAGES; ++language) {
        for (int id = 0; id < L_NUM_SYSTEM_MESSAGES; ++id) {
            const char* text = SYSTEM_MESSAGES[language * L_NUM_SYSTEM_MESSAGES + id];
            ASSERT_NE(text, nullptr);
            EXPECT_GT(strlen(text), 0u) << "no blank message: " << language << "/" << id;
            for (const char* p = text; *p; ++p) {
                unsigned char c = (unsigned char)*p;
                EXPECT_TRUE((c >= 0x20 && c < 0x7F) || c >= 0xA0) << "printable ISO-8859-1: " << language << "/" << id;
            }
        }
    }
    for (int language = L_LANGUAGE_UK_ENGLISH; language < L_NUM_LANGUAGES; ++language) {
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
    const Case cases[] = {
        {59, true, 59, 0, 0},   {3600, false, 0, 60, -1}, {3725, true, 5, 2, 1},
        {3725, false, 5, 62, -1}, {0, true, 0, 0, 0},     {-75, true, -15, -1, 0},
        {90061, true, 1, 1, 25},
    };
    for (const Case& c : cases) {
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
