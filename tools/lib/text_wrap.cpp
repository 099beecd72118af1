/*
 * Wraps text greedily: words gather into a line, which ends before the first word that would push
 * its measured width past the limit.
 */
#include "qtools/text_wrap.h"

namespace qtools {

std::string wrapText(const std::string& text, int maxWidth, const std::function<int(const std::string&)>& width) {
    if (width(text) < maxWidth) return text;
    std::string output, line, word;
    auto placeWord = [&]() {
        if (width(line) + width(word) > maxWidth) {
            line += '\n';
            output += line;
            line.clear();
        }
    };
    for (char c : text) {
        if (c == ' ') {
            placeWord();
            line += word;
            line += ' ';
            word.clear();
        } else if (c == '\n') {
            placeWord();
            line += word;
            line += '\n';
            output += line;
            line.clear();
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no blank or line break after it to place it, so the same test runs once
    // more here.
    if (width(line) + width(word) > maxWidth) line += '\n';
    output += line;
    output += word;
    return output;
}

} // namespace qtools
