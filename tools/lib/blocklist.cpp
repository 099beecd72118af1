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

bool Blocklist::shows(std::string_view text) const {
    if (empty()) return false;
    std::string reversed(text.rbegin(), text.rend());
    return !matchesIn(text).empty() || !matchesIn(reversed).empty();
}

} // namespace qtools
