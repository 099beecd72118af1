#include "qtools/blocklist.h"

#include <algorithm>

#include "qtools/word_lists.h"

namespace qtools {

std::vector<std::string> blockedSpellings(const std::string& entry) {
    std::string withSS;
    for (char c : entry) {
        if ((unsigned char)c == 0xDF) withSS += "SS";
        else withSS += c;
    }
    std::vector<std::string> out = {entry};
    for (const std::string& s : {withSS, foldLetters(entry)})
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    return out;
}

Blocklist::Blocklist(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries)
        for (const std::string& spelling : blockedSpellings(entry)) {
            std::uint32_t node = 0;
            for (unsigned char c : spelling) {
                auto& next = m_nodes[node].next;
                auto it = std::find_if(next.begin(), next.end(), [c](const auto& p) { return p.first == c; });
                if (it != next.end()) {
                    node = it->second;
                } else {
                    next.push_back({c, (std::uint32_t)m_nodes.size()});
                    node = (std::uint32_t)m_nodes.size();
                    m_nodes.emplace_back();
                }
            }
            m_nodes[node].end = true;
        }
}

std::vector<Blocklist::Match> Blocklist::matchesIn(std::string_view line) const {
    std::vector<Match> out;
    for (std::size_t at = 0; at < line.size(); ++at) {
        std::uint32_t node = 0;
        for (std::size_t i = at; i < line.size(); ++i) {
            const auto& next = m_nodes[node].next;
            auto it = std::find_if(next.begin(), next.end(), [c = (unsigned char)line[i]](const auto& p) { return p.first == c; });
            if (it == next.end()) break;
            node = it->second;
            if (m_nodes[node].end) out.push_back({at, i - at + 1});
        }
    }
    return out;
}

bool Blocklist::blocks(std::string_view word) const {
    std::uint32_t node = 0;
    for (unsigned char c : word) {
        const auto& next = m_nodes[node].next;
        auto it = std::find_if(next.begin(), next.end(), [c](const auto& p) { return p.first == c; });
        if (it == next.end()) return false;
        node = it->second;
    }
    return !word.empty() && m_nodes[node].end;
}

bool Blocklist::refuses(std::string_view word, bool readBackwards) const {
    if (blocks(word)) return true;
    if (!readBackwards) return false;
    const std::string backwards(word.rbegin(), word.rend());
    for (const Match& m : matchesIn(backwards)) {
        const std::string_view text = std::string_view(backwards).substr(m.at, m.length);
        if (!std::equal(text.begin(), text.end(), text.rbegin())) return true;
    }
    return false;
}

bool Blocklist::shows(std::string_view text) const {
    if (empty()) return false;
    std::string reversed(text.rbegin(), text.rend());
    return !matchesIn(text).empty() || !matchesIn(reversed).empty();
}

bool insideAWord(const int* cells, std::string_view text, const std::vector<std::vector<int>>& words) {
    const std::size_t n = text.size();
    const bool palindrome = std::equal(text.begin(), text.end(), text.rbegin());
    for (const std::vector<int>& word : words)
        for (std::size_t k = 0; word.size() > n && k + n <= word.size(); ++k) {
            bool along = true, against = true;
            for (std::size_t i = 0; i < n; ++i) {
                along = along && word[k + i] == cells[i];
                against = against && word[k + n - 1 - i] == cells[i];
            }
            if (along || (against && palindrome)) return true;
        }
    return false;
}

} // namespace qtools
