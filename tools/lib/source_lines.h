// The lines of a hand-edited source file (text sources, the text-id catalogue): numbered from 1,
// ended by LF or CR LF; blank lines and lines whose first non-blank character is "#" are skipped.
#pragma once
#include <string_view>

namespace qtools {

template <class Fn>
void forEachSourceLine(std::string_view text, Fn&& fn) {
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        fn(lineNo, line);
    }
}

} // namespace qtools
