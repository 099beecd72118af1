/*
 * Serialises puzzles into one binary bank: a header, a directory with one fixed-size entry per
 * puzzle, then the records themselves. writePuzzleBank builds directory and records side by side,
 * so that each entry can hold the absolute offset of its record. A record is laid out by the
 * RecordWriter overload that matches the variant's type, and its kind goes into the directory, not
 * the record. A count or text length too large for its field throws, so no partly written bank is
 * returned.
 */
#include "qtools/puzzle_bank.h"

#include <stdexcept>

namespace qtools {

// A language is identified by its index here, not by the second member: "fr" is language 1 and
// "usen" is 6. Reordering the rows would change the meaning of the language byte in a bank.
const GameLanguage kGameLanguages[8] = {
    {"uken", 1}, {"fr", 4}, {"it", 5}, {"de", 6}, {"es", 7}, {"nl", 8}, {"usen", 2}, {"caen", 3},
};

// Gives -1 when no code matches; the comparison is exact, so "FR" is not found.
int gameLanguageOfCode(const std::string& code) {
    for (int i = 0; i < 8; ++i)
        if (code == kGameLanguages[i].code) return i;
    return -1;
}

namespace {

// Without the check 300 would be stored as 44, and a reader would lose its place in the record.
void put8(Bytes& out, std::size_t value, const char* what) {
    if (value > 0xFF) throw std::invalid_argument(std::string("puzzle bank: ") + what + " does not fit in a byte");
    out.push_back((std::uint8_t)value);
}

// A text with a length byte (or two, little-endian) before it.
void putText(Bytes& out, const std::string& text, const char* what, bool wide = false) {
    // A 300-byte text gets the prefix 2C 01 when wide, and is refused otherwise.
    if (wide) {
        if (text.size() > 0xFFFF) throw std::invalid_argument(std::string("puzzle bank: ") + what + " longer than 65535 bytes");
        putLE16(out, (std::uint16_t)text.size());
    } else {
        put8(out, text.size(), what);
    }
    out.insert(out.end(), text.begin(), text.end());
}

void putSpellout(Bytes& out, const std::optional<SpelloutRecord>& spellout) {
    // An absent spell-out is a single 0; a present one is 1, the cell count, the word with its
    // length, and then the cells.
    if (!spellout) {
        out.push_back(0);
        return;
    }
    out.push_back(1);
    put8(out, spellout->cells.size(), "a spell-out cell count");
    putText(out, spellout->word, "a spell-out word");
    out.insert(out.end(), spellout->cells.begin(), spellout->cells.end());
}

struct RecordWriter {
    Bytes& out;

    void operator()(const SudokuRecord& r) {
        // The two grids carry no counts, so their lengths have to follow from size.
        out.push_back(r.size);
        out.insert(out.end(), r.givens.begin(), r.givens.end());
        out.insert(out.end(), r.solution.begin(), r.solution.end());
    }
    void operator()(const WordsearchRecord& r) {
        out.push_back(r.rows);
        out.push_back(r.cols);
        putText(out, r.title, "a title");
        // Both counts stand before the grid, while the trail itself comes last, after the words.
        put8(out, r.words.size(), "the word count");
        put8(out, r.trail.size(), "the trail length");
        out.insert(out.end(), r.grid.begin(), r.grid.end());
        for (const WordsearchWord& w : r.words) {
            out.push_back(w.start);
            out.push_back(w.end);
            putText(out, w.word, "a word");
        }
        out.insert(out.end(), r.trail.begin(), r.trail.end());
    }
    void operator()(const CrosswordRecord& r) {
        out.push_back(r.rows);
        out.push_back(r.cols);
        put8(out, r.words.size(), "the word count");
        for (const CrosswordWord& w : r.words) {
            out.push_back(w.startCell);
            out.push_back(w.down ? 1 : 0);
            // Clues here have a two-byte length, unlike those of the Fitword record.
            putText(out, w.clue, "a clue", true);
            putText(out, w.word, "a word");
        }
        if (r.cells.size() > 0xFFFF) throw std::invalid_argument("puzzle bank: more than 65535 crossword cells");
        putLE16(out, (std::uint16_t)r.cells.size());
        for (const CrosswordCell& c : r.cells) out.insert(out.end(), {c.wordIndexA, c.wordLetterA, c.wordIndexD, c.wordLetterD});
        putSpellout(out, r.spellout);
    }
    void operator()(const FitwordRecord& r) {
        out.push_back(r.rows);
        out.push_back(r.cols);
        putText(out, r.title, "a title");
        put8(out, r.words.size(), "the word count");
        for (const FitwordWord& w : r.words) {
            out.push_back(w.startCell);
            out.push_back(w.down ? 1 : 0);
            out.push_back(w.length);
            putText(out, w.word, "a word");
            putText(out, w.clue, "a clue");
            putText(out, w.rendered, "a rendered word");
        }
        putSpellout(out, r.spellout);
    }
};

} // namespace

PuzzleKind kindOf(const PuzzleRecord& record) {
    // Must list the kinds in the order of the variant's alternatives, since index() picks the
    // entry.
    static const PuzzleKind kinds[] = {PuzzleKind::Sudoku, PuzzleKind::Wordsearch, PuzzleKind::Crossword,
                                       PuzzleKind::Fitword};
    return kinds[record.index()];
}

const char* kindName(PuzzleKind kind) {
    switch (kind) {
    case PuzzleKind::Crossword: return "Crossword";
    case PuzzleKind::Wordsearch: return "Wordsearch";
    case PuzzleKind::Fitword: return "Fitword";
    case PuzzleKind::Sudoku: return "Sudoku";
    }
    return "unknown";
}

Bytes writePuzzleRecord(const PuzzleRecord& record) {
    Bytes out;
    std::visit(RecordWriter{out}, record);
    return out;
}

Bytes writePuzzleBank(const std::vector<BankPuzzle>& puzzles) {
    if (puzzles.size() > 0x7FFFFFF) throw std::invalid_argument("puzzle bank: too many puzzles");
    Bytes out = {'Q', 'P', 'Z', 'B'};
    putLE32(out, (std::uint32_t)kBankHeaderSize);
    putLE32(out, (std::uint32_t)puzzles.size());
    putLE32(out, (std::uint32_t)(puzzles.size() * kBankPairSize));

    Bytes records;
    // Records begin after the whole directory: with a 16-byte header and 16-byte entries, two
    // puzzles put the first record at 48.
    std::size_t offset = kBankHeaderSize + puzzles.size() * kBankPairSize;
    for (const BankPuzzle& p : puzzles) {
        std::size_t at = offset + records.size();
        if (at > 0xFFFFFFFFu) throw std::invalid_argument("puzzle bank: larger than 4 GiB");
        putLE32(out, p.id);
        out.insert(out.end(), {(std::uint8_t)p.language, 0, 0, 0});
        putLE32(out, (std::uint32_t)at);
        out.insert(out.end(), {(std::uint8_t)kindOf(p.record), p.difficulty, 0, 0});
        Bytes record = writePuzzleRecord(p.record);
        records.insert(records.end(), record.begin(), record.end());
    }
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

} // namespace qtools
