// The words no grid may show (disc/words/blocklist.txt, read by word_lists.h), as the puzzle
// generators look for them in the lines of a grid.
//
// Each entry is looked for in every spelling a grid of any language could show it in: as it is
// written, with SS for ß (German capitals), and folded as the word lists of the languages
// without those letters fold them (Ä Ö Ü Ñ to A O U N, ß to SS). A line shows a word when the
// word or its reverse lies anywhere along it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qtools {

// An entry's spellings, without repeats.
std::vector<std::string> blockedSpellings(const std::string& entry);

class Blocklist {
public:
    Blocklist() = default;
    // Entries in ISO-8859-1, as readBlocklist gives them.
    explicit Blocklist(const std::vector<std::string>& entries);

    bool empty() const { return m_nodes.size() <= 1; }

    // Every place along the line where a blocked word reads forwards: its first position and
    // length, in order of position.
    struct Match {
        std::size_t at, length;
    };
    std::vector<Match> matchesIn(std::string_view line) const;
    // Whether the text shows a blocked word forwards or backwards.
    bool shows(std::string_view text) const;

private:
    // A trie over the spellings; a node's children are found by a scan of its (letter, node)
    // pairs, which stay few.
    struct Node {
        std::vector<std::pair<unsigned char, std::uint32_t>> next;
        bool end = false;
    };
    std::vector<Node> m_nodes = std::vector<Node>(1);
};

} // namespace qtools
