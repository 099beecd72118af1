// The words no grid may show (the shared disc/words/blocklist.txt and each language's own, read
// by word_lists.h), as the puzzle generators and the puzzle checker look for them in the lines
// of a grid.
//
// A reading is taken as a player takes it in: with its accents and umlauts dropped (ANÜS reads
// ANUS), in a grid of any language. An entry is looked for in every spelling a grid could show
// it in, so folded: as it is written and with SS for ß (German capitals), accents dropped either
// way (MÖSE is MOSE, SCHEIß is SCHEIß and SCHEISS). A line shows a word when the word or its
// reverse lies anywhere along it.
//
// A blocked word inside a longer word of the puzzle, read the way that word reads (RAPE in
// GRAPE, COON in RACCOON), is that word's own letters and no reading to refuse; the same
// letters read the other way are one, unless they read alike both ways (KAK in KAKKERLAK). The
// exception holds only for a reading that lies wholly inside the word: one that runs on past
// the word's end into the filler or into another word (GRAPE and a D beside it, RAPED) is a
// reading of its own.
//
// A reading inside an answer counts only for the bank's own readers: a blocked word of another
// language that they do not read (a bank's foreign readings, word_lists.h), read back inside a
// word of the puzzle, is no reading to refuse either (TRUT, a Dutch insult, in an American
// TURTLE; the English DAGO in a Spanish ABOGADO). Anywhere else in the grid it is one.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qtools {

// Letters as a player reads them: each with its accent or umlaut dropped (baseLetter), one
// letter for one, so that positions along a line stay where they are (ß stays ß).
std::string readingLetters(std::string_view latin1);

// An entry's spellings, as readingLetters gives them, without repeats.
std::vector<std::string> blockedSpellings(const std::string& entry);

class Blocklist {
public:
    Blocklist() = default;
    // Entries in ISO-8859-1, as readBlocklist gives them, and the foreign readings among them, as
    // readForeignReadings gives them.
    explicit Blocklist(const std::vector<std::string>& entries, const std::vector<std::string>& foreign = {});

    bool empty() const { return m_nodes.size() <= 1; }

    // Every place along the line where a blocked word reads forwards: its first position and
    // length, in order of position, then of length.
    struct Match {
        std::size_t at, length;
    };
    std::vector<Match> matchesIn(std::string_view line) const;
    // Whether the text shows a blocked word forwards or backwards.
    bool shows(std::string_view text) const;
    // Whether the whole word is a blocked word, in one of its spellings.
    bool blocks(std::string_view word) const;
    // Whether a puzzle may not use the word in a grid read forwards only (across and down) or,
    // with readBackwards, both ways: the word is itself blocked, or read backwards it shows a
    // blocked word other than its own letters that is no foreign reading (see above).
    bool refuses(std::string_view word, bool readBackwards) const;
    // The readings a line of a puzzle shows, read one way (cells: the line's cells in that order,
    // letters: their letters), but those inside a word of the puzzle (insideAWord; words: each
    // word's cells, in its own order): the one rule for the generators and the checker alike.
    std::vector<Match> readingsAlong(const int* cells, std::string_view letters, const std::vector<std::vector<int>>& words) const;

private:
    std::vector<Match> matchesInReading(std::string_view reading) const;

    // A trie over the spellings; a node's children are found by a scan of its (letter, node)
    // pairs, which stay few.
    struct Node {
        std::vector<std::pair<unsigned char, std::uint32_t>> next;
        bool end = false;
        bool foreign = false;  // a foreign reading's end
    };
    // The node a spelling ends at, 0 when there is none.
    std::uint32_t find(std::string_view reading) const;
    // Whether a reading (as readingLetters gives it) lying against a word of the puzzle is no
    // reading to refuse: its letters read alike both ways, or it is a foreign reading.
    bool excusedAgainstAWord(std::string_view reading) const;
    std::vector<Node> m_nodes = std::vector<Node>(1);
};

// Whether a blocked word, text (as readingLetters gives it), read along cells (its letters'
// cells in reading order) lies wholly inside a longer word of the puzzle (words: each word's
// cells, in its own order) and reads there as that word reads, or against it when
// `againstToo` (its letters read alike both ways, or it is a foreign reading): no reading to
// refuse (see above).
bool insideAWord(const int* cells, std::string_view text, const std::vector<std::vector<int>>& words, bool againstToo);

} // namespace qtools
