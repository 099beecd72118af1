// mktext: a UTF-8 text source to the game's localised text table.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "qtools/text_table.h"

namespace {

// Turns a UTF-8 text source into a localised text table. main settles the language name first,
// from --language or from the source's file name, then reads the whole source, prints the problems
// found and stops if there are any; only a source without problems reaches qtools::writeTextTable
// and the output file. Status 2 stands for a bad command line or language, 1 for a source or table
// that failed.
const char kUsage[] =
    "usage: mktext [options] SOURCE.txt TABLE.txz\n"
    "\n"
    "Writes the localised text table TABLE.txz from the UTF-8 source SOURCE.txt: lines\n"
    "`ID \"text\"`, blank lines and \"#\" comments. The table holds the texts in ISO-8859-1, one\n"
    "line each, CR LF ended; an entry's line number is its text id, and \\n in a text is a line\n"
    "break. A character without an ISO-8859-1 form, or a malformed line, is refused with its\n"
    "source line named, and no table is written.\n"
    "\n"
    "options:\n"
    "  --language NAME  the language name of the header (UK_ENGLISH, US_ENGLISH,\n"
    "                   CANADIAN_ENGLISH, FRENCH, ITALIAN, GERMAN, SPANISH or DUTCH); by\n"
    "                   default the source's file name in capitals (french.txt: FRENCH)\n"
    "  --plain          store the body as it is (default: compressed, header \"ZZ\" + name)\n"
    "  --numbered       every identifier must be its line's text id: 0, 1, 2, ...\n"
    "  --help           this text\n";

// Takes the file name after the last slash, cuts it at its first dot and puts it in capitals:
// "text/french.old.txt" gives "french.old.txt", then "french", then "FRENCH". The result may be no
// language at all, which main checks.
std::string defaultLanguage(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1);
    std::size_t dot = stem.find('.');
    if (dot != std::string::npos) stem.resize(dot);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 0x7F can be where char is signed.
    for (char& c : stem) c = (char)std::toupper((unsigned char)c);
    return stem;
}

} // namespace

int main(int argc, char** argv) {
    std::string language, source, table;
    bool plain = false, numbered = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!std::strcmp(a, "--plain")) {
            plain = true;
        } else if (!std::strcmp(a, "--numbered")) {
            numbered = true;
        } else if (!std::strcmp(a, "--language") && i + 1 < argc) {
            language = argv[++i];
        } else if (a[0] == '-' && a[1]) {
            std::fprintf(stderr, "mktext: unknown option %s\n%s", a, kUsage);
            return 2;
        } else if (source.empty()) {
            source = a;
        } else if (table.empty()) {
            table = a;
        } else {
            std::fprintf(stderr, "mktext: one source and one table, please\n%s", kUsage);
            return 2;
        }
    }
    // The source is filled before the table, so an empty table covers a missing source too.
    if (table.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (language.empty()) language = defaultLanguage(source);
    // An id of 0 means an unknown name. A name given with --language is checked as typed; only the
    // default one was put in capitals.
    if (qtools::textLanguageId(language) == 0) {
        std::fprintf(stderr, "mktext: \"%s\" is not one of the game's eight language names\n", language.c_str());
        return 2;
    }

    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mktext: cannot read %s\n", source.c_str());
        return 1;
    }
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    qtools::TextSource src = qtools::readTextSource(utf8);
    // These problems are appended, so they are printed after the reader's own and stop the run in
    // the same way.
    if (numbered) {
        std::vector<qtools::TextProblem> more = qtools::checkNumberedIds(src.entries);
        src.problems.insert(src.problems.end(), more.begin(), more.end());
    }
    // The whole list is printed before giving up, so that one run shows every problem found and
    // not just the first.
    for (const qtools::TextProblem& p : src.problems)
        std::fprintf(stderr, "%s\n", qtools::describeProblem(source, p).c_str());
    if (!src.problems.empty()) return 1;

    try {
        // The table is complete in memory before the output is opened and truncated; if this
        // throws, an older table is left as it was.
        qtools::Bytes bytes = qtools::writeTextTable(
            language, src.entries, plain ? qtools::TextBody::Plain : qtools::TextBody::Compressed);
        std::ofstream out(table, std::ios::binary | std::ios::trunc);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
        // Closing flushes the stream, so the test after it catches a failed open, write or flush
        // alike.
        out.close();
        if (!out) {
            std::fprintf(stderr, "mktext: cannot write %s\n", table.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mktext: %s: %s\n", source.c_str(), e.what());
        return 1;
    }
    return 0;
}
