/*
 * Holds blocked words in a tree of letters and finds them in words and along lines of grid cells.
 * Text is first reduced to base letters, one for each byte, so a match's place in the reading is
 * also its place in the text and in the cells. Single words go through blocks and refuses; grid
 * lines go through readingsAlong, which drops what insideAWord finds within a longer placed word.
 */
#include "qtools/blocklist.h"

#include <algorithm>

#include "qtools/word_lists.h"

namespace qtools {

std::string readingLetters(std::string_view latin1) {
    std::string out(latin1.size(), '\0');
    for (std::size_t i = 0; i < latin1.size(); ++i) out[i] = baseLetter((unsigned char)latin1[i]);
    return out;
}

// A sharp s (0xDF) may stand as one letter or be spelt SS, so an entry with one gives two
// spellings. Without one the two readings are equal and the first alone is kept.
std::vector<std::string> blockedSpellings(const std::string& entry) {
    std::string withSS;
    for (char c : entry) {
        if ((unsigned char)c == 0xDF) withSS += "SS";
        else withSS += c;
    }
    std::vector<std::string> out = {readingLetters(entry)};
    if (const std::string s = readingLetters(withSS); s != out.front()) out.push_back(s);
    return out;
}

Blocklist::Blocklist(const std::vector<std::string>& entries, const std::vector<std::string>& foreign) {
    for (const std::string& entry : entries)
        for (const std::string& spelling : blockedSpellings(entry)) {
            std::uint32_t node = 0;
            for (unsigned char c : spelling) {
                auto& next = m_nodes[node].next;
                auto it = std::find_if(next.begin(), next.end(), [c](const auto& p) { return p.first == c; });
                if (it != next.end()) {
                    node = it->second;
                } else {
                    // The new node's number is the size of m_nodes before it grows, so the link is
                    // stored first. After emplace_back the nodes may have moved and next must not
                    // be used.
                    next.push_back({c, (std::uint32_t)m_nodes.size()});
                    node = (std::uint32_t)m_nodes.size();
                    m_nodes.emplace_back();
                }
            }
            m_nodes[node].end = true;
        }
    for (const std::string& word : foreign)
        for (const std::string& spelling : blockedSpellings(word))
            if (const std::uint32_t node = find(spelling)) m_nodes[node].foreign = true;
}

// Node 0 is the root, where no word ends, so 0 can stand for "not found".
std::uint32_t Blocklist::find(std::string_view reading) const {
    std::uint32_t node = 0;
    for (unsigned char c : reading) {
        const auto& next = m_nodes[node].next;
        auto it = std::find_if(next.begin(), next.end(), [c](const auto& p) { return p.first == c; });
        if (it == next.end()) return 0;
        node = it->second;
    }
    return !reading.empty() && m_nodes[node].end ? node : 0;
}

bool Blocklist::excusedAgainstAWord(std::string_view reading) const {
    if (std::equal(reading.begin(), reading.end(), reading.rbegin())) return true;
    const std::uint32_t node = find(reading);
    return node && m_nodes[node].foreign;
}

std::vector<Blocklist::Match> Blocklist::matchesIn(std::string_view line) const { return matchesInReading(readingLetters(line)); }

// Starts afresh at every letter and reports each entry met on the way down, so matches may nest:
// with the entries AB and ABC, XABC gives {1, 2} and {1, 3}.
std::vector<Blocklist::Match> Blocklist::matchesInReading(std::string_view reading) const {
    std::vector<Match> out;
    for (std::size_t at = 0; at < reading.size(); ++at) {
        std::uint32_t node = 0;
        for (std::size_t i = at; i < reading.size(); ++i) {
            const auto& next = m_nodes[node].next;
            auto it = std::find_if(next.begin(), next.end(), [c = (unsigned char)reading[i]](const auto& p) { return p.first == c; });
            if (it == next.end()) break;
            node = it->second;
            if (m_nodes[node].end) out.push_back({at, i - at + 1});
        }
    }
    return out;
}

bool Blocklist::blocks(std::string_view word) const { return find(readingLetters(word)) != 0; }

bool Blocklist::refuses(std::string_view word, bool readBackwards) const {
    if (blocks(word)) return true;
    if (!readBackwards) return false;
    const std::string reading = readingLetters(word);
    const std::string backwards(reading.rbegin(), reading.rend());
    // Backwards, a blocked reading within the word counts as well as the whole: with RAT an entry
    // and not foreign, START reads TRATS and is refused for the match at 1.
    for (const Match& m : matchesInReading(backwards))
        if (!excusedAgainstAWord(std::string_view(backwards).substr(m.at, m.length))) return true;
    return false;
}

bool Blocklist::shows(std::string_view text) const {
    if (empty()) return false;
    std::string reversed(text.rbegin(), text.rend());
    return !matchesIn(text).empty() || !matchesIn(reversed).empty();
}

std::vector<Blocklist::Match> Blocklist::readingsAlong(const int* cells, std::string_view letters,
                                                        const std::vector<std::vector<int>>& words) const {
    std::vector<Match> out;
    if (empty()) return out;
    const std::string reading = readingLetters(letters);
    for (const Match& m : matchesInReading(reading)) {
        const std::string_view text = std::string_view(reading).substr(m.at, m.length);
        if (!insideAWord(cells + m.at, text, words, excusedAgainstAWord(text))) out.push_back(m);
    }
    return out;
}

// Compares cell numbers, so the same letters elsewhere excuse nothing; text gives only the length.
// The word must be longer than the run. For cells 13, 12, 11 and a word on 10 to 14, k = 1 matches
// against the word, which counts only with againstToo.
bool insideAWord(const int* cells, std::string_view text, const std::vector<std::vector<int>>& words, bool againstToo) {
    const std::size_t n = text.size();
    for (const std::vector<int>& word : words)
        for (std::size_t k = 0; word.size() > n && k + n <= word.size(); ++k) {
            bool along = true, against = true;
            for (std::size_t i = 0; i < n; ++i) {
                along = along && word[k + i] == cells[i];
                against = against && word[k + n - 1 - i] == cells[i];
            }
            if (along || (against && againstToo)) return true;
        }
    return false;
}

} // namespace qtools
