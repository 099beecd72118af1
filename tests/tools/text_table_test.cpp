// The text-table writer: the exact bytes the game's loader reads, and sources refused by line.
#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>
#include <string>

#include "qtools/text_table.h"

namespace {

using qtools::Bytes;
using qtools::TextBody;
using qtools::TextEntry;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A zlib stream inflated with zlib itself; fails the test unless the stream ends exactly at the
// end of the data.
std::string inflateAll(const std::uint8_t* data, std::size_t size) {
    z_stream z{};
    EXPECT_EQ(Z_OK, inflateInit(&z));
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = (uInt)size;
    std::string out;
    char buf[256];
    int rc;
    do {
        z.next_out = (Bytef*)buf;
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buf, sizeof buf - z.avail_out);
    } while (rc == Z_OK);
    EXPECT_EQ(Z_STREAM_END, rc);
    EXPECT_EQ(0u, z.avail_in) << "bytes after the zlib stream";
    inflateEnd(&z);
    return out;
}

TEST(TextTable, PlainTableHasNameLineThenCrLfEntriesInLatin1) {
    qtools::TextSource src = qtools::readTextSource("0 \"Oui\"\n1 \"D\xC3\xA9j\xC3\xA0 vu\"\n2 \"A\\nB\"\n");
    ASSERT_TRUE(src.problems.empty());
    Bytes table = qtools::writeTextTable("FRENCH", src.entries, TextBody::Plain);
    EXPECT_EQ(bytesOf("FRENCH\r\n"
                      "0 \"Oui\"\r\n"
                      "1 \"D\xE9j\xE0 vu\"\r\n"
                      "2 \"A\\nB\"\r\n"),
              table);
}

TEST(TextTable, CompressedTableHasZzNameSizeAndOneZlibStream) {
    const std::vector<TextEntry> entries = {{"a", "x"}, {"b", "yz"}};
    const std::string body = "a \"x\"\r\nb \"yz\"\r\n";  // 15 bytes
    Bytes table = qtools::writeTextTable("FRENCH", entries, TextBody::Compressed);
    const Bytes head = bytesOf(std::string("ZZFRENCH\r\n\x0F\0\0\0", 14));
    ASSERT_GT(table.size(), head.size());
    EXPECT_EQ(head, Bytes(table.begin(), table.begin() + (long)head.size()));
    EXPECT_EQ(body, inflateAll(table.data() + head.size(), table.size() - head.size()));
    EXPECT_EQ(table, qtools::writeTextTable("FRENCH", entries, TextBody::Compressed)) << "deterministic";

    Bytes empty = qtools::writeTextTable("DUTCH", {}, TextBody::Compressed);
    ASSERT_GE(empty.size(), 11u);
    EXPECT_EQ(bytesOf(std::string("ZZDUTCH\r\n\0\0\0\0", 13)), Bytes(empty.begin(), empty.begin() + 13));
    EXPECT_EQ("", inflateAll(empty.data() + 13, empty.size() - 13));
}

TEST(TextTable, SourceKeepsQuotesBackslashesAndSkipsCommentsBlankLinesAndBom) {
    qtools::TextSource src = qtools::readTextSource(
        "\xEF\xBB\xBF# a comment\r\n"
        "\r\n"
        "   \n"
        "7 \"say \"hi\" \\t\\n\"\r\n"
        "id_2 \"\"\n"
        "x \"last line without LF\"");
    ASSERT_TRUE(src.problems.empty()) << src.problems[0].message;
    ASSERT_EQ(3u, src.entries.size());
    EXPECT_EQ("7", src.entries[0].id);
    EXPECT_EQ("say \"hi\" \\t\\n", src.entries[0].text);
    EXPECT_EQ(4, src.entries[0].line);
    EXPECT_EQ("", src.entries[1].text);
    EXPECT_EQ(6, src.entries[2].line);
}

TEST(TextTable, RefusesBadSourceLinesByNumber) {
    struct Case {
        const char* line;
        const char* message;  // a fragment of the problem
    };
    const Case cases[] = {
        {"12", "no blank"},
        {"12  \"two blanks\"", "double quote right after"},
        {"12 text", "double quote right after"},
        {"12 \"unclosed", "end with a double quote"},
        {"12 \"", "end with a double quote"},
        {"12 \"text\" trailing", "end with a double quote"},
        {"a\"b \"x\"", "identifier"},
        {"\xC3\xA9 \"x\"", "identifier"},
        {" \"no id\"", "identifier"},
        {"12 \"it\xE2\x80\x99s\"", "\"\xE2\x80\x99\" (U+2019) has no ISO-8859-1 form"},
        {"12 \"\xE2\x82\xAC 5\"", "U+20AC"},
        {"12 \"tab\there\"", "control character U+0009"},
        {"12 \"\xC2\x85\"", "control character U+0085"},
        {"12 \"bad \xE9 byte\"", "invalid UTF-8"},
        {"12 \"cut \xC3\"", "invalid UTF-8"},
        {"12 \"overlong \xC0\xA9\"", "invalid UTF-8"},
        {"12 \"surrogate \xED\xA0\x80\"", "invalid UTF-8"},
        {"12 \"a\rb\"", "carriage return"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        qtools::TextSource src = qtools::readTextSource(std::string("0 \"fine\"\n# comment\n") + c.line + "\n1 \"fine\"\n");
        ASSERT_EQ(1u, src.problems.size());
        EXPECT_EQ(3, src.problems[0].line);
        EXPECT_NE(std::string::npos, src.problems[0].message.find(c.message)) << src.problems[0].message;
        EXPECT_EQ(2u, src.entries.size()) << "good lines are still read";
    }
    EXPECT_EQ("fr.txt:3: oops", qtools::describeProblem("fr.txt", {3, "oops"}));
    EXPECT_EQ("fr.txt: oops", qtools::describeProblem("fr.txt", {0, "oops"}));
}

TEST(TextTable, NumberedIdsMustBeTheirPosition) {
    qtools::TextSource src = qtools::readTextSource("0 \"a\"\n\n1 \"b\"\n3 \"d\"\n2 \"c\"\n");
    std::vector<qtools::TextProblem> problems = qtools::checkNumberedIds(src.entries);
    ASSERT_EQ(2u, problems.size());
    EXPECT_EQ(4, problems[0].line);
    EXPECT_NE(std::string::npos, problems[0].message.find("text id 2"));
    EXPECT_EQ(5, problems[1].line);
}

TEST(TextTable, LanguageNamesMatchWithoutCase) {
    EXPECT_EQ(1, qtools::textLanguageId("UK_ENGLISH"));
    EXPECT_EQ(1, qtools::textLanguageId("uk_english"));
    EXPECT_EQ(3, qtools::textLanguageId("Canadian_English"));
    EXPECT_EQ(8, qtools::textLanguageId("DUTCH"));
    EXPECT_EQ(0, qtools::textLanguageId("ENGLISH"));
    EXPECT_EQ(0, qtools::textLanguageId("DUTCH "));
    EXPECT_EQ(0, qtools::textLanguageId(""));
}

TEST(TextTable, RefusesWhatTheFormatCannotHold) {
    EXPECT_THROW(qtools::writeTextTable("ZZTOP", {}, TextBody::Plain), std::invalid_argument);
    EXPECT_NO_THROW(qtools::writeTextTable("ZZTOP", {}, TextBody::Compressed));
    EXPECT_THROW(qtools::writeTextTable("FRE\rNCH", {}, TextBody::Plain), std::invalid_argument);
    EXPECT_THROW(qtools::writeTextTable("FRENCH", {{"a b", "x"}}, TextBody::Plain), std::invalid_argument);
    EXPECT_THROW(qtools::writeTextTable("FRENCH", {{"", "x"}}, TextBody::Plain), std::invalid_argument);
    EXPECT_THROW(qtools::writeTextTable("FRENCH", {{"a", "x\r\ny"}}, TextBody::Plain), std::invalid_argument);
    std::vector<TextEntry> huge(1);
    huge[0].id = "a";
    huge[0].text.assign(qtools::kMaxTextBody, 'x');
    EXPECT_THROW(qtools::writeTextTable("FRENCH", huge, TextBody::Compressed), std::invalid_argument);
}

} // namespace
