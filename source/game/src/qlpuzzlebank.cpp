// The puzzle bank reader.
//
// Records (fields packed, u8 unless said otherwise; "text n" is n bytes without terminator):
//   Sudoku (4):     size N (6 or 9); N x N givens (s8, 0 empty); N x N solution digits.
//   Wordsearch (2): rows, cols; titleLen, title; numWords, numTrailCells; rows x cols letters;
//                   numWords x (start, end, wordLen, word), start and end being positions in
//                   the trail; numTrailCells x grid cell.
//   Crossword (1):  rows, cols; numWords x (startCell (0-based), direction, clueLen (u16),
//                   clue, wordLen, word); numCells (u16); numCells x (wordIndexA, wordLetterA,
//                   wordIndexD, wordLetterD); the spell-out block.
//   Fitword (3):    rows, cols; titleLen, title; numWords x (startCell (1-based), direction,
//                   length, wordLen, word, clueLen, clue, renderedLen, rendered word); the
//                   spell-out block.
//   Spell-out:      flag; when non-zero: cellCount, wordLen, word, cellCount x cell (1-based).
//
// Every count, length, index and offset is checked before it is used, and every read must come
// back whole: the puzzles index their grids, trails and word lists with what the record gives
// and copy its texts into fixed fields, so a record that loads is one they can trust.
#include "qlpuzzlebank.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "qlkeyboard.h"
#include "tarko/io/lcore.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

static_assert(sizeof(PuzzleHeader) == 16, "the bank header is 16 bytes");
static_assert(sizeof(Pair) == 16, "index records are 16 bytes");

namespace {

// The longest answer the on-screen keyboard and the anagram hold.
constexpr u32 kMaxAnswerBytes = 31;

const char* const s_languageCodes[8] = {"uken", "fr", "it", "de", "es", "nl", "usen", "caen"};

// Reads one record's fields in turn. The first short read or failed check is kept as the
// reason; later reads then do nothing.
class RecordReader {
public:
    RecordReader(lIOStreamSeekable& stream, u32 id) : m_stream(stream), m_id(id) {}

    bool Ok() const { return m_ok; }

    void Fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (!m_ok) return;
        m_ok = false;
        char reason[256];
        va_list args;
        va_start(args, format);
        vsnprintf(reason, sizeof reason, format, args);
        va_end(args);
        lLogFmt("LoadPuzzle: puzzle %u refused: %s\n", (unsigned)m_id, reason);
    }

    void Bytes(void* out, u32 count) {
        if (!m_ok || count == 0) return;
        if (m_stream.Read(out, count) != count) Fail("the record ends early");
    }
    u8 U8() {
        u8 v = 0;
        Bytes(&v, 1);
        return v;
    }
    u16 U16() {
        u16 v = 0;
        Bytes(&v, 2);
        return lEndian::Little16(v);
    }
    // length bytes of text into out, NUL-ended; the text must leave room for the NUL.
    void Text(char* out, u32 capacity, u32 length, const char* what) {
        out[0] = '\0';
        if (!m_ok) return;
        if (length >= capacity) {
            Fail("%s of %u bytes, more than %u", what, (unsigned)length, (unsigned)(capacity - 1));
            return;
        }
        Bytes(out, length);
        out[m_ok ? length : 0] = '\0';
    }
    template <class T>
    void Array(lArray<T>& out, u32 count) {
        out.SetSize((int)count);
        Bytes(out.Data(), count * (u32)sizeof(T));
    }

private:
    lIOStreamSeekable& m_stream;
    u32 m_id;
    bool m_ok = true;
};

bool FitsLine(u32 firstCell, u32 length, bool down, u32 rows, u32 cols) {
    u32 row = firstCell / cols, col = firstCell % cols;
    return down ? row + length <= rows : col + length <= cols;
}

// The spell-out block that ends Crossword and Fitword records. A non-zero flag draws from the
// game's generator, and only a draw of at most kSpelloutChance reads the block: the other
// puzzles play without their hidden word.
SpelloutData* ReadSpellout(RecordReader& in, PuzzleRandom& random, u32 rows, u32 cols) {
    u8 flag = in.U8();
    if (!in.Ok() || flag == 0) return nullptr;
    if (random.RandFloat() > PuzzleBank::kSpelloutChance) return nullptr;
    SpelloutData* spellout = new SpelloutData();
    u32 cellCount = in.U8();
    u32 wordLen = in.U8();
    if (wordLen > kMaxAnswerBytes) in.Fail("a spell-out word of %u bytes, more than %u", (unsigned)wordLen, (unsigned)kMaxAnswerBytes);
    in.Text(spellout->word, sizeof spellout->word, wordLen, "a spell-out word");
    spellout->cells.SetSize((int)cellCount);
    for (u32 i = 0; i < cellCount && in.Ok(); ++i) {
        u32 cell = in.U8();
        if (in.Ok() && (cell < 1 || cell > rows * cols)) in.Fail("spell-out cell %u outside cells 1 to %u", (unsigned)cell, (unsigned)(rows * cols));
        spellout->cells(i) = (int)cell;
    }
    spellout->difficulty = 0;
    if (!in.Ok()) {
        delete spellout;
        return nullptr;
    }
    return spellout;
}

Puzzle* ReadSudoku(RecordReader& in, const Pair& pair) {
    lLogFmt("\nSudoku Game Found!\nPuzzle ID = %d\n", (int)pair.puzzleId);
    u32 n = in.U8();
    lLogFmt("Size = %d\nDifficulty = %d\n", (int)n, (int)pair.difficulty);
    if (in.Ok() && n != 6 && n != 9) in.Fail("a Sudoku of size %u", (unsigned)n);
    if (!in.Ok()) return nullptr;

    SudokuData* sudoku = new SudokuData();
    sudoku->puzzleID = (int)pair.puzzleId;
    sudoku->oldPuzzleID = 0;
    sudoku->size = (u8)n;
    sudoku->difficulty = pair.difficulty;
    sudoku->ldifficulty = 0;
    in.Array(sudoku->gridMap, n * n);
    in.Array(sudoku->solutionMap, n * n);
    for (u32 i = 0; i < n * n && in.Ok(); ++i) {
        int given = sudoku->gridMap(i), digit = sudoku->solutionMap(i);
        if (given < 0 || given > (int)n) in.Fail("given %d in cell %u", given, (unsigned)i);
        else if (digit < 1 || digit > (int)n) in.Fail("solution digit %d in cell %u", digit, (unsigned)i);
        // A given is locked and a full grid's wrong numbers are blanked: one that differs from
        // the solution could never be finished.
        else if (given != 0 && given != digit)
            in.Fail("given %d in cell %u where the solution has %d", given, (unsigned)i, digit);
    }
    if (!in.Ok()) {
        delete sudoku;
        return nullptr;
    }
    return new SudokuPuzzle(sudoku);
}

Puzzle* ReadWordsearch(RecordReader& in, const Pair& pair) {
    WordsearchData* ws = new WordsearchData();
    ws->puzzleID = (int)pair.puzzleId;
    ws->oldPuzzleID = 0;
    ws->difficulty = pair.difficulty;
    ws->language = (u8)pair.language;
    ws->numRows = in.U8();
    ws->numCols = in.U8();
    lLogFmt("\nWordsearch Puzzle Found! Difficulty: %d\n", (int)pair.difficulty);
    in.Text(ws->title, sizeof ws->title, in.U8(), "a title");
    ws->numWords = in.U8();
    ws->numTrailCells = in.U8();
    lLogFmt("Puzzle ID = %d\n", ws->puzzleID);
    lLogFmt("Rows = %d Cols = %d\n", (int)ws->numRows, (int)ws->numCols);
    const u32 cells = (u32)ws->numRows * ws->numCols;
    in.Array(ws->gridMap, cells);

    ws->words.SetSize(ws->numWords);
    for (int i = 0; i < ws->numWords && in.Ok(); ++i) {
        WordsearchDataWord& w = ws->words(i);
        w.cellStartIndex = in.U8();
        w.cellEndIndex = in.U8();
        in.Text(w.word, sizeof w.word, in.U8(), "a word");
    }
    ws->wordTrails.SetSize(ws->numTrailCells);
    for (int i = 0; i < ws->numTrailCells && in.Ok(); ++i) {
        ws->wordTrails(i) = in.U8();
        if (in.Ok() && (u32)ws->wordTrails(i) >= cells)
            in.Fail("trail cell %d outside the %ux%u grid", ws->wordTrails(i), (unsigned)ws->numRows, (unsigned)ws->numCols);
    }

    if (in.Ok() && ws->numWords == 0) in.Fail("a wordsearch without words");
    for (int i = 0; i < ws->numWords && in.Ok(); ++i) {
        const WordsearchDataWord& w = ws->words(i);
        if (w.cellStartIndex > w.cellEndIndex || w.cellEndIndex >= ws->numTrailCells)
            in.Fail("word %d runs from trail position %d to %d of %d", i, w.cellStartIndex, w.cellEndIndex,
                    (int)ws->numTrailCells);
        else if ((size_t)(w.cellEndIndex - w.cellStartIndex + 1) != strlen(w.word))
            in.Fail("word %d has %d trail cells for %d letters", i, w.cellEndIndex - w.cellStartIndex + 1,
                    (int)strlen(w.word));
    }
    if (!in.Ok()) {
        delete ws;
        return nullptr;
    }
    return new WordsearchPuzzle(ws);
}

// A word of a word grid as the walk over its cells sees it: its first cell (0-based), direction and
// text. The caller has kept it inside the grid.
struct GridWord {
    u32 first;
    bool down;
    const char* text;
};

// Walks every word along its cells into made, one entry per cell: the across and the down word
// over the cell and the place of its letter in each (255 none). A cell shows one letter and
// carries one word each way: two words along the same cells fail.
void WalkWordCells(RecordReader& in, u32 cells, u32 cols, const lArray<GridWord>& words, lArray<CrosswordDataCell>& made) {
    made.SetSize((int)cells);
    for (u32 c = 0; c < cells; ++c) made((int)c) = CrosswordDataCell{255, 255, 255, 255};
    for (int i = 0; i < words.Size() && in.Ok(); ++i) {
        const GridWord& w = words(i);
        for (u32 k = 0; w.text[k] && in.Ok(); ++k) {
            const u32 cell = w.first + k * (w.down ? cols : 1u);
            CrosswordDataCell& m = made((int)cell);
            u8& index = w.down ? m.wordIndexD : m.wordIndexA;
            if (index != 255) {
                in.Fail("words %u and %u both lie %s on cell %u", (unsigned)index, (unsigned)i, w.down ? "down" : "across",
                        (unsigned)cell);
                break;
            }
            index = (u8)i;
            (w.down ? m.wordLetterD : m.wordLetterA) = (u8)k;
        }
    }
}

// Crossing words whose letters differ can never both be right.
void CheckCrossings(RecordReader& in, const lArray<GridWord>& words, const lArray<CrosswordDataCell>& made) {
    for (int c = 0; c < made.Size() && in.Ok(); ++c) {
        const CrosswordDataCell& m = made(c);
        if (m.wordIndexA == 255 || m.wordIndexD == 255) continue;
        if (words(m.wordIndexA).text[m.wordLetterA] != words(m.wordIndexD).text[m.wordLetterD])
            in.Fail("words %u and %u cross at cell %d with different letters", (unsigned)m.wordIndexA,
                    (unsigned)m.wordIndexD, c);
    }
}

// What the Crossword plays by must agree: its answers are typed on the keyboard of the record's
// language, its solution letters come from the cell table while the Fast and Fun deal and the
// answers are written along the words, and each cell shows one letter for both its words. A word
// that leaves the cells the table names deals letters onto blocks, a cell the table names off
// every word can never be filled, and crossing answers that differ can never both be right.
void CheckCrosswordWords(RecordReader& in, const CrosswordData& cw) {
    // The words past a failure were never read: copying their fields below would read memory
    // nothing wrote (a bool of any byte, to begin with).
    if (!in.Ok()) return;
    const u32 numWords = (u32)cw.words.Size(), cells = (u32)cw.cells.Size();
    for (u32 i = 0; i < numWords && in.Ok(); ++i) {
        const char* word = cw.words((int)i).word;
        for (u32 k = 0; word[k] && in.Ok(); ++k)
            if (!QLKeyboard::HasLetterKey(cw.language, word[k]))
                in.Fail("word %u has character %u, which no key of the language %d keyboard types", (unsigned)i,
                        (unsigned)(u8)word[k], cw.language);
    }
    lArray<GridWord> words;
    for (u32 i = 0; i < numWords; ++i) {
        const CrosswordDataWord& w = cw.words((int)i);
        words.Push(GridWord{(u32)w.startCell, w.bDirection, w.word});
    }
    lArray<CrosswordDataCell> made;
    WalkWordCells(in, cells, cw.numCols, words, made);
    for (u32 c = 0; c < cells && in.Ok(); ++c) {
        const CrosswordDataCell &m = made((int)c), &t = cw.cells((int)c);
        const bool across = m.wordIndexA == t.wordIndexA && (m.wordIndexA == 255 || m.wordLetterA == t.wordLetterA);
        const bool down = m.wordIndexD == t.wordIndexD && (m.wordIndexD == 255 || m.wordLetterD == t.wordLetterD);
        if (!across || !down) in.Fail("the cell table does not name the words that run over cell %u", (unsigned)c);
    }
    CheckCrossings(in, words, made);
}

Puzzle* ReadCrossword(RecordReader& in, const Pair& pair, PuzzleRandom& random) {
    lLogFmt("\nCrossword Puzzle Found!\n");
    CrosswordData* cw = new CrosswordData();
    cw->puzzleID = (int)pair.puzzleId;
    cw->oldPuzzleID = 0;
    cw->language = pair.language;
    cw->difficulty = pair.difficulty;
    cw->spelloutIndex = -1;
    cw->numRows = in.U8();
    cw->numCols = in.U8();
    const u32 cells = (u32)cw->numRows * cw->numCols;

    u32 numWords = in.U8();
    cw->words.SetSize((int)numWords);
    for (u32 i = 0; i < numWords && in.Ok(); ++i) {
        CrosswordDataWord& w = cw->words(i);
        w.startCell = in.U8();
        w.bDirection = in.U8() != 0;
        in.Text(w.clue, sizeof w.clue, in.U16(), "a clue");
        u32 wordLen = in.U8();
        if (in.Ok() && wordLen > kMaxAnswerBytes)
            in.Fail("an answer of %u bytes, more than %u", (unsigned)wordLen, (unsigned)kMaxAnswerBytes);
        in.Text(w.word, sizeof w.word, wordLen, "a word");
        if (in.Ok() && ((u32)w.startCell >= cells || !FitsLine((u32)w.startCell, wordLen, w.bDirection, cw->numRows, cw->numCols)))
            in.Fail("word %u from cell %d leaves the %ux%u grid", (unsigned)i, w.startCell, (unsigned)cw->numRows,
                    (unsigned)cw->numCols);
    }

    u32 numCells = in.U16();
    if (in.Ok() && numCells != cells) in.Fail("%u cells for a %ux%u grid", (unsigned)numCells, (unsigned)cw->numRows, (unsigned)cw->numCols);
    if (in.Ok()) in.Array(cw->cells, numCells);
    auto letterOk = [&](u8 word, u8 letter) {
        return word == 255 || (word < numWords && letter < strlen(cw->words(word).word));
    };
    for (u32 i = 0; i < (u32)cw->cells.Size() && in.Ok(); ++i) {
        const CrosswordDataCell& c = cw->cells(i);
        if (!letterOk(c.wordIndexA, c.wordLetterA) || !letterOk(c.wordIndexD, c.wordLetterD))
            in.Fail("cell %u names letters outside the words", (unsigned)i);
    }
    CheckCrosswordWords(in, *cw);
    if (in.Ok()) {
        cw->cellsDone.SetSize(cw->cells.Size());
        for (int i = 0; i < cw->cells.Size(); ++i) {
            const CrosswordDataCell& c = cw->cells(i);
            char letter = 0;
            if (c.wordIndexA != 255) letter = cw->words(c.wordIndexA).word[c.wordLetterA];
            else if (c.wordIndexD != 255) letter = cw->words(c.wordIndexD).word[c.wordLetterD];
            cw->cellsDone(i) = letter;
        }
    }

    SpelloutData* spellout = in.Ok() ? ReadSpellout(in, random, cw->numRows, cw->numCols) : nullptr;
    if (!in.Ok()) {
        delete cw;
        return nullptr;
    }
    return new CrosswordPuzzle(cw, spellout);
}

// A Fitword cell carries one letter and one word each way: two words along the same cells cannot
// both be placed (nor saved), and crossing words that differ can never both be right. A word is
// dropped on a run of white cells of its own length, so one that lies inside a longer run can
// never be placed, nor the puzzle won.
void CheckFitwordWords(RecordReader& in, const FitwordData& fw) {
    if (!in.Ok()) return;  // the words past a failure were never read (see CheckCrosswordWords)
    const u32 cols = fw.numCols, rows = fw.numRows, cells = rows * cols;
    lArray<GridWord> words;
    for (int i = 0; i < fw.words.Size(); ++i) {
        const FitwordWordData& w = fw.words(i);
        words.Push(GridWord{w.startCell - 1u, w.bDirection, w.word});
    }
    lArray<CrosswordDataCell> made;
    WalkWordCells(in, cells, cols, words, made);
    CheckCrossings(in, words, made);
    auto white = [&](u32 cell) { return made((int)cell).wordIndexA != 255 || made((int)cell).wordIndexD != 255; };
    for (int i = 0; i < words.Size() && in.Ok(); ++i) {
        const GridWord& w = words(i);
        const u32 length = (u32)strlen(w.text);
        if (length == 0) continue;
        const u32 last = w.first + (length - 1) * (w.down ? cols : 1u);
        const bool before = w.down ? w.first >= cols && white(w.first - cols) : w.first % cols > 0 && white(w.first - 1);
        const bool after = w.down ? last + cols < cells && white(last + cols) : last % cols + 1 < cols && white(last + 1);
        if (before || after)
            in.Fail("word %d from cell %d lies %s inside a longer run of white cells", i, (int)fw.words(i).startCell,
                    w.down ? "down" : "across");
    }
}

Puzzle* ReadFitword(RecordReader& in, const Pair& pair, PuzzleRandom& random) {
    FitwordData* fw = new FitwordData();
    fw->puzzleID = (int)pair.puzzleId;
    fw->oldPuzzleID = 0;
    fw->language = (u8)pair.language;
    fw->difficulty = pair.difficulty;
    fw->spelloutIndex = -1;
    fw->numRows = in.U8();
    fw->numCols = in.U8();
    lLogFmt("\nFitword Puzzle Found! Difficulty: %d\n", (int)pair.difficulty);
    const u32 cells = (u32)fw->numRows * fw->numCols;
    in.Text(fw->title, sizeof fw->title, in.U8(), "a title");
    fw->numWords = in.U8();
    fw->words.SetSize(fw->numWords);
    for (int i = 0; i < fw->numWords && in.Ok(); ++i) {
        FitwordWordData& w = fw->words(i);
        w.startCell = in.U8();
        w.bDirection = in.U8() != 0;
        w.length = in.U8();
        in.Text(w.word, sizeof w.word, in.U8(), "a word");
        in.Text(w.clue, sizeof w.clue, in.U8(), "a clue");
        in.Text(w.renderedWord, sizeof w.renderedWord, in.U8(), "a rendered word");
        if (in.Ok() && (w.startCell < 1 || w.startCell > cells ||
                        !FitsLine(w.startCell - 1u, (u32)strlen(w.word), w.bDirection, fw->numRows, fw->numCols)))
            in.Fail("word %d from cell %d leaves the %ux%u grid", i, (int)w.startCell, (unsigned)fw->numRows,
                    (unsigned)fw->numCols);
    }

    CheckFitwordWords(in, *fw);

    SpelloutData* spellout = in.Ok() ? ReadSpellout(in, random, fw->numRows, fw->numCols) : nullptr;
    if (!in.Ok()) {
        delete fw;
        return nullptr;
    }
    return new FitwordPuzzle(fw, spellout);
}

} // namespace

SudokuPuzzle::~SudokuPuzzle() { delete m_sudoku; }
WordsearchPuzzle::~WordsearchPuzzle() { delete m_wordsearch; }
CrosswordPuzzle::~CrosswordPuzzle() {
    delete m_crossword;
    delete m_spellout;
}
FitwordPuzzle::~FitwordPuzzle() {
    delete m_fitword;
    delete m_spellout;
}

PuzzleBank::PuzzleBank(PuzzleRandom& random) : m_random(random) {}

PuzzleBank::~PuzzleBank() {
    delete m_currentPuzzle;
    m_currentPuzzle = nullptr;
    if (m_file.IsValid()) m_file.Close();
}

const char* PuzzleBank::GetLanguageCode(int language) {
    if (language >= 0 && language < 8) return s_languageCodes[language];
    return language == -1 ? "invalid" : "Not a language";
}

void PuzzleBank::GetFileName(int language, char* out, int size) {
    snprintf(out, (size_t)size, "%spuz_%s.lql", "wii/", GetLanguageCode(language));
}

void PuzzleBank::Refuse(const char* reason) {
    lLogFmt("PuzzleBank::Load: %s refused: %s\n", m_filename, reason);
    m_pairs.Empty(0);
    m_file.Close();
}

void PuzzleBank::Load(const char* filename) {
    if (m_file.IsValid()) {
        lLogFmt("Closing existing puzzle bank\n");
        m_file.Close();
    }
    snprintf(m_filename, sizeof m_filename, "%s", filename ? filename : "");
    m_file.m_hnd = lPlatform_FileOpen(filename, L_IO_ACCESS_READ, L_IO_OPEN_DEFAULT);
    if (!m_file.IsValid()) return;

    PuzzleHeader header;
    if (m_file.Read(&header, sizeof header) != sizeof header) {
        Refuse("the header is cut short");
        return;
    }
    header.size = (s32)lEndian::Little32((u32)header.size);
    header.numPuzzles = (s32)lEndian::Little32((u32)header.numPuzzles);
    header.listSize = (s32)lEndian::Little32((u32)header.listSize);
    lLogFmt("Header ID: %.4s\n", header.id);
    lLogFmt("Number of Puzzles: %d\n", header.numPuzzles);
    lLogFmt("List Size: %d\n", header.listSize);
    lLogFmt("Size of header: %d\n", header.size);

    if (header.numPuzzles <= 0) {
        Refuse("no puzzles");
        return;
    }
    const s64 listSize = (s64)header.numPuzzles * (s64)sizeof(Pair);
    if (header.listSize != listSize) {
        Refuse("the index size is not 16 bytes a puzzle");
        return;
    }
    if ((s64)sizeof header + listSize > (s64)m_file.Length()) {
        Refuse("the index runs past the end of the file");
        return;
    }
    m_pairs.Empty(0);
    m_pairs.SetSize(header.numPuzzles);
    lLogFmt("Reading Pairs\n");
    if (m_file.Read(m_pairs.Data(), (u32)listSize) != (u32)listSize) {
        Refuse("the index is cut short");
        return;
    }
    for (int i = 0; i < m_pairs.Size(); ++i) {
        Pair& p = m_pairs(i);
        p.puzzleId = lEndian::Little32(p.puzzleId);
        p.offset = lEndian::Little32(p.offset);
        if (p.puzzleId >= PUZZLE_MAX_IDS) {
            char reason[64];
            snprintf(reason, sizeof reason, "puzzle id %u is not below %u", (unsigned)p.puzzleId, (unsigned)PUZZLE_MAX_IDS);
            Refuse(reason);
            return;
        }
    }
    lLogFmt("Done\n");
}

bool PuzzleBank::LoadPuzzle(int id, int language) {
    if (!m_file.IsValid()) {
        lLogFmt("ERROR file not loaded\n");
        return false;
    }
    delete m_currentPuzzle;
    m_currentPuzzle = nullptr;

    const Pair* pair = nullptr;
    for (int i = 0; i < m_pairs.Size() && !pair; ++i) {
        if (m_pairs(i).puzzleId == (u32)id && LanguageMatches(m_pairs(i), language)) pair = &m_pairs(i);
    }
    if (!pair) {
        lLogFmt("LoadQuorlin: ERROR loading puzzle %d from language %d (2)\n", id, language);
        return false;
    }
    if (pair->offset >= m_file.Length()) {
        lLogFmt("LoadPuzzle: puzzle %d refused: its record at %u lies past the end of the file\n", id,
                (unsigned)pair->offset);
        return false;
    }
    if (pair->difficulty > PUZZLE_DIFFICULTY_3) {
        // The puzzles look up their hint allowances by difficulty.
        lLogFmt("LoadPuzzle: puzzle %d refused: difficulty %d\n", id, (int)pair->difficulty);
        return false;
    }
    m_file.Seek((int)pair->offset, L_IO_SEEK_SET);

    RecordReader in(m_file, pair->puzzleId);
    Puzzle* puzzle = nullptr;
    switch (pair->type) {
    case PUZZLE_TYPE_SUDOKU: puzzle = ReadSudoku(in, *pair); break;
    case PUZZLE_TYPE_CROSSWORD: puzzle = ReadCrossword(in, *pair, m_random); break;
    case PUZZLE_TYPE_FITWORD: puzzle = ReadFitword(in, *pair, m_random); break;
    case PUZZLE_TYPE_WORDSEARCH: puzzle = ReadWordsearch(in, *pair); break;
    default:
        lLogFmt("\nPuzzle Found but type %d has not been implmented yet.\n", (int)pair->type);
        return false;
    }
    m_currentPuzzle = puzzle;
    return puzzle != nullptr;
}

Puzzle* PuzzleBank::GetPuzzle(int id, int language) {
    LoadPuzzle(id, language);
    return m_currentPuzzle;
}

} // namespace Tarko_lib
