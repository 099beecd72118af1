// The eight language tables of the sample disc against the catalogue of text ids: every id,
// every limit, US English's placeholders, and a table the writer accepts. (That labels fit their
// buttons is measured with the disc's fonts, by the test of the built disc.)
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "qtools/text_ids.h"
#include "qtools/text_table.h"

namespace {

const std::string kDir = QUORLIN_DISC_SOURCES "/text/";

// The game's text files and the language names their headers carry.
const struct {
    const char* file;
    const char* language;
} kTables[] = {
    {"uk_english", "UK_ENGLISH"}, {"french", "FRENCH"},   {"italian", "ITALIAN"},
    {"german", "GERMAN"},         {"spanish", "SPANISH"}, {"dutch", "DUTCH"},
    {"us_english", "US_ENGLISH"}, {"canadian_english", "CANADIAN_ENGLISH"},
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string report(const std::string& name, const std::vector<qtools::TextProblem>& problems) {
    std::string s;
    for (const qtools::TextProblem& p : problems) s += qtools::describeProblem(name, p) + "\n";
    return s;
}

qtools::TextSource readTable(const char* file) { return qtools::readTextSource(readFile(kDir + file + ".txt")); }

TEST(DiscText, CatalogueIsWellFormed) {
    qtools::TextIdList ids = qtools::readTextIds(readFile(kDir + "ids.txt"));
    EXPECT_TRUE(ids.problems.empty()) << report("ids.txt", ids.problems);
    ASSERT_FALSE(ids.ids.empty());
    for (int id : {81, 82, 83, 84}) EXPECT_EQ(15, ids.find(id)->maxBytes) << id;
    EXPECT_LE(ids.find(430)->maxBytes, 31);
    EXPECT_LE(ids.find(474)->maxBytes, 31);
    EXPECT_EQ(1, ids.find(471)->params);
}

TEST(DiscText, EveryLanguageKeepsTheCatalogue) {
    qtools::TextIdList ids = qtools::readTextIds(readFile(kDir + "ids.txt"));
    qtools::TextSource reference = readTable("us_english");
    for (const auto& t : kTables) {
        SCOPED_TRACE(t.file);
        qtools::TextSource src = readTable(t.file);
        std::string name = std::string(t.file) + ".txt";
        EXPECT_TRUE(src.problems.empty()) << report(name, src.problems);
        std::vector<qtools::TextProblem> problems =
            qtools::checkTextLanguage(ids, src.entries, t.language, &reference.entries);
        EXPECT_TRUE(problems.empty()) << report(name, problems);
        EXPECT_NO_THROW(qtools::writeTextTable(t.language, src.entries, qtools::TextBody::Compressed));
    }
}

TEST(DiscText, EnglishTablesDifferWhereSpellingDoes) {
    std::string uk = readFile(kDir + "uk_english.txt"), us = readFile(kDir + "us_english.txt"),
                ca = readFile(kDir + "canadian_english.txt");
    EXPECT_NE(std::string::npos, uk.find("colour"));
    EXPECT_NE(std::string::npos, us.find("color"));
    EXPECT_EQ(std::string::npos, us.find("colour"));
    EXPECT_NE(std::string::npos, ca.find("colour"));
    EXPECT_NE(std::string::npos, ca.find("organized"));
    EXPECT_NE(std::string::npos, uk.find("organised"));
}

} // namespace
