// mktext, the command-line front end of the text-table writer: its output, its language name
// from the file name, and its refusals with exit codes and lines named.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qtools/text_table.h"
#include "temp_dir.h"

namespace {

// Runs the real mktext program through the shell on sources written to a temporary folder, then
// checks its exit code, its messages and the file it leaves. The expected table comes from calling
// writeTextTable directly, so the tool is held to the library's bytes. Files are written and read
// in binary, which keeps line ends and encoded letters exact.
class MktextTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return m_dir / name; }
    void write(const std::string& name, const std::string& content) const {
        std::ofstream(path(name), std::ios::binary) << content;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Runs mktext with the arguments; answers its exit code, with its error output in m_errors.
    int run(const std::string& args) {
        // The shell splits the arguments at spaces, so paths must not contain any.
        std::string cmd = std::string(QUORLIN_MKTEXT) + " " + args + " >" + path("out.log") + " 2>" + path("err.log");
        int status = std::system(cmd.c_str());
        m_errors = read("err.log");
        // system() returns a wait status, not the exit code; a program that did not exit by itself
        // gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempDir m_dir{"quorlin-mktext"};
    std::string m_errors;
};

std::string asString(const qtools::Bytes& b) { return std::string(b.begin(), b.end()); }

TEST_F(MktextTest, WritesTheTableOfItsSourceNamedByTheFileName) {
    // The literal is split after \xA7 because the "a" that follows would be read as another hex
    // digit.
    write("french.txt", "# Fran\xC3\xA7" "ais\n0 \"Oui\"\n1 \"D\xC3\xA9j\xC3\xA0\"\n");
    ASSERT_EQ(0, run("--numbered " + path("french.txt") + " " + path("french.txz"))) << m_errors;
    // The source is UTF-8, but the table holds one byte a letter: C3 A9 becomes E9.
    const std::vector<qtools::TextEntry> entries = {{"0", "Oui"}, {"1", "D\xE9j\xE0"}};
    EXPECT_EQ(asString(qtools::writeTextTable("FRENCH", entries, qtools::TextBody::Compressed)), read("french.txz"));

    // The option overrides the file's name and is written as given, not in capitals.
    ASSERT_EQ(0, run("--plain --language dutch " + path("french.txt") + " " + path("plain.txz"))) << m_errors;
    EXPECT_EQ("dutch\r\n0 \"Oui\"\r\n1 \"D\xE9j\xE0\"\r\n", read("plain.txz"));
}

TEST_F(MktextTest, RefusesBadSourcesWithTheLinesNamedAndWritesNothing) {
    write("german.txt", "0 \"ok\"\n1 \"it\xE2\x80\x99s\"\n3 \"gap\"\n");
    EXPECT_EQ(1, run("--numbered " + path("german.txt") + " " + path("german.txz")));
    EXPECT_NE(std::string::npos, m_errors.find(path("german.txt") + ":2: ")) << m_errors;
    EXPECT_NE(std::string::npos, m_errors.find("U+2019")) << m_errors;
    EXPECT_NE(std::string::npos, m_errors.find(path("german.txt") + ":3: ")) << m_errors;
    EXPECT_NE(0, access(path("german.txz").c_str(), F_OK)) << "no table is written";

    EXPECT_EQ(1, run(path("spanish.txt") + " " + path("x.txz"))) << "no such source";
    // Exit code 2 is for a wrong command line or language name, 1 for a source that fails.
    EXPECT_EQ(2, run(path("german.txt") + " " + path("german.txz") + " " + path("third")));
    write("klingon.txt", "0 \"x\"\n");
    EXPECT_EQ(2, run(path("klingon.txt") + " " + path("klingon.txz")));
    EXPECT_NE(std::string::npos, m_errors.find("KLINGON")) << m_errors;
    EXPECT_EQ(2, run("--bogus " + path("german.txt") + " " + path("german.txz")));
    EXPECT_EQ(0, run("--help"));
    EXPECT_NE(std::string::npos, read("out.log").find("usage: mktext"));
}

} // namespace
