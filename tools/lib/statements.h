// The statements of the tools' hand-written descriptions (sprite banks, sound and movie
// recipes): one statement a line, words separated by blanks, a word with blanks in double
// quotes, and a comment from a "#" that starts a word to the end of the line (so "f#4" is one
// word). Mistakes are reported as "file:line: message".
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace qtools {

class Statement {
public:
    Statement(std::vector<std::string> words, std::string where) : m_words(std::move(words)), m_where(std::move(where)) {}

    [[noreturn]] void fail(const std::string& message) const { throw std::runtime_error(m_where + ": " + message); }
    const std::string& where() const { return m_where; }

    bool done() const { return m_next >= m_words.size(); }
    // The next word, if it is `w` (and then taken).
    bool accept(const char* w) {
        if (done() || m_words[m_next] != w) return false;
        ++m_next;
        return true;
    }
    const std::string& word(const char* what) {
        if (done()) fail(std::string("missing ") + what);
        return m_words[m_next++];
    }
    std::uint32_t number(const char* what) {
        const std::string& w = word(what);
        std::size_t used = 0;
        unsigned long v = 0;
        try {
            v = std::stoul(w, &used, 10);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != w.size() || w[0] == '-' || v > 0xFFFFFFFFul) fail(std::string("bad ") + what + " '" + w + "'");
        return (std::uint32_t)v;
    }
    // A decimal number from lo to hi.
    double real(const char* what, double lo, double hi) {
        const std::string& w = word(what);
        char* end = nullptr;
        double v = std::strtod(w.c_str(), &end);
        if (w.empty() || *end || !std::isfinite(v) || w.find_first_of("xXnN") != std::string::npos)
            fail(std::string("bad ") + what + " '" + w + "'");
        if (v < lo || v > hi) {
            std::ostringstream range;
            range << what << " must be " << lo << " to " << hi << ", not " << w;
            fail(range.str());
        }
        return v;
    }

private:
    std::vector<std::string> m_words;
    std::string m_where;
    std::size_t m_next = 0;
};

inline std::vector<std::string> splitWords(const std::string& line, const std::string& where) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) throw std::runtime_error(where + ": unclosed quote");
            words.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            std::size_t end = line.find_first_of(" \t\r\"", i);
            if (end == std::string::npos) end = line.size();
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

// Calls fn(statement) for each line with words; the statement names the source and line.
template <class Fn>
void forEachStatement(const std::string& text, const std::string& sourceName, Fn&& fn) {
    std::istringstream lines(text);
    std::string line;
    for (int lineNo = 1; std::getline(lines, line); ++lineNo) {
        const std::string where = sourceName + ":" + std::to_string(lineNo);
        std::vector<std::string> words = splitWords(line, where);
        if (words.empty()) continue;
        Statement st(std::move(words), where);
        fn(st);
    }
}

inline std::string joinPath(const std::string& dir, const std::string& file) {
    if (file.empty() || file[0] == '/' || dir.empty()) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

// The folder part of a path ("" for a bare name).
inline std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// A whole text file; throws "path: cannot be read".
inline std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace qtools
