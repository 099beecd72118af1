// Reading hand-edited source files line by line.
#pragma once
#include <string_view>

namespace qtools {

// Every line of a text, blank or not: numbered from 1, ended by LF or CR LF, handed on without
// its line end.
template <class Fn>
void forEachLine(std::string_view text, Fn&& fn) {
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        fn(lineNo, line);
    }
}

// The lines of a hand-edited source file (text sources, the text-id catalogue), as forEachLine
// numbers them; blank lines and lines whose first non-blank character is "#" are skipped.
template <class Fn>
void forEachSourceLine(std::string_view text, Fn&& fn) {
    forEachLine(text, [&fn](int lineNo, std::string_view line) {
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') return;
        fn(lineNo, line);
    });
}

// Where the first line that starts with `marker` starts, or the text's end when none does.
inline std::size_t markerStart(std::string_view text, std::string_view marker) {
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at, marker.size()) == marker) return at;
        const std::size_t lf = text.find('\n', at);
        at = lf == std::string_view::npos ? text.size() : lf + 1;
    }
    return text.size();
}

} // namespace qtools
