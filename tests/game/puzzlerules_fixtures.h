// Puzzle records for the rules' tests and fuzz target, written by the tools' bank writer and read
// back through the game's own bank, as the modes hand them to the puzzles.
#pragma once
#include <stdio.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "effect_recorder.h"
#include "framework/ldialog.h"
#include "framework/lsigslot.h"
#include "puzzlebank_fixtures.h"
#include "qlprofile.h"
#include "qlpuzzlebank.h"
#include "qtools/puzzle_bank.h"
#include "sdk/input_script.h"
#include "sdk/nand.h"
#include "tarko/input/linputwii.h"
#include "temp_disc.h"
#include "temp_nand.h"

namespace rulesfixtures {

// A 3 by 4 Wordsearch whose two words begin on the same cell:
//   D O G Q      DOG across from cell 0, DIG down from cell 0
//   I Z A T
//   G Z J X
inline qtools::WordsearchRecord sharedStart() {
    qtools::WordsearchRecord r;
    r.rows = 3;
    r.cols = 4;
    r.title = "Dogs";
    r.grid = "DOGQIZATGZJX";
    r.words = {{0, 2, "DOG"}, {3, 5, "DIG"}};
    r.trail = {0, 1, 2, 0, 4, 8};
    return r;
}

// A rows by cols Wordsearch whose first `words` runs of `length` cells, row by row, are its words
// (a length of cols puts one word across each of the first rows, a length of 1 makes words of one
// letter).
inline qtools::WordsearchRecord consecutiveWords(int rows, int cols, int words, int length) {
    qtools::WordsearchRecord r;
    r.rows = (std::uint8_t)rows;
    r.cols = (std::uint8_t)cols;
    r.title = "Runs";
    for (int i = 0; i < rows * cols; ++i) r.grid += (char)('A' + i % 26);
    for (int w = 0; w < words; ++w) {
        const int first = w * length;
        r.words.push_back({(std::uint8_t)first, (std::uint8_t)(first + length - 1), r.grid.substr((size_t)first, (size_t)length)});
        for (int c = 0; c < length; ++c) r.trail.push_back((std::uint8_t)(first + c));
    }
    return r;
}

// One word across each of the first `words` rows.
inline qtools::WordsearchRecord wordPerRow(int rows, int cols, int words) { return consecutiveWords(rows, cols, words, cols); }

// The state block a puzzle (QLSudoku, QLWordsearch) writes now: as many bytes as it wrote.
template <class Game>
std::vector<u8> savedState(Game& game) {
    std::vector<u8> bytes((size_t)game.SavePuzzleState(nullptr, 0));
    bytes.resize((size_t)game.SavePuzzleState(bytes.data(), (int)bytes.size()));
    return bytes;
}

// The sounds a puzzle's Tick plays over `ticks` ticks of 1/60 s, each with the tick (from 1) it
// came in: the Tournament countdown's beats and its end, which every puzzle runs alike.
template <class Game>
std::vector<std::pair<int, int>> soundsWhileTicking(Game& game, int ticks) {
    EffectRecorder recorder;
    std::vector<std::pair<int, int>> heard;
    for (int t = 1; t <= ticks; ++t) {
        recorder.clear();
        game.Tick(1.0f / 60.0f);
        for (int id : recorder.ids()) heard.push_back({id, t});
    }
    return heard;
}

// What a puzzle signals, as letters: V a valid entry, I an invalid one, G the game over.
class EntrySignals : public Tarko_lib::lHasSlots<> {
public:
    template <class Game>
    explicit EntrySignals(Game& game) {
        game.ValidEntrySignal.Connect(this, &EntrySignals::Valid);
        game.InvalidEntrySignal.Connect(this, &EntrySignals::Invalid);
        game.GameOverSignal.Connect(this, &EntrySignals::Over);
    }
    void Valid() { got += 'V'; }
    void Invalid() { got += 'I'; }
    void Over() { got += 'G'; }
    std::string got;
};

// Copies of records as the game's bank reads them, each from a bank of its own on a disc made
// for the purpose (installed while the shelf lives).
class RecordShelf {
public:
    Tarko_lib::SudokuData sudoku(const qtools::SudokuRecord& record, int difficulty = 0) {
        Tarko_lib::Puzzle* p = load(record, difficulty);
        return *static_cast<Tarko_lib::SudokuPuzzle*>(p)->m_sudoku;
    }
    Tarko_lib::WordsearchData wordsearch(const qtools::WordsearchRecord& record, int difficulty = 0) {
        Tarko_lib::Puzzle* p = load(record, difficulty);
        return *static_cast<Tarko_lib::WordsearchPuzzle*>(p)->m_wordsearch;
    }
    // The record; its spell-out, when it has one, into spellout (the shelf always reads it).
    Tarko_lib::FitwordData fitword(const qtools::FitwordRecord& record, int difficulty = 0,
                                   Tarko_lib::SpelloutData* spellout = nullptr) {
        Tarko_lib::FitwordPuzzle* p = static_cast<Tarko_lib::FitwordPuzzle*>(load(record, difficulty));
        if (spellout && p->m_spellout) *spellout = *p->m_spellout;
        return *p->m_fitword;
    }
    // language: the pair's, a game language or -1 for any.
    Tarko_lib::CrosswordData crossword(const qtools::CrosswordRecord& record, int difficulty = 0, int language = -1) {
        Tarko_lib::Puzzle* p = load(record, difficulty, language);
        return *static_cast<Tarko_lib::CrosswordPuzzle*>(p)->m_crossword;
    }

private:
    class NoDraws : public Tarko_lib::PuzzleRandom {
    public:
        u32 RandU32() override { return 0; }
        float RandFloat() override { return 0.0f; }
    };

    Tarko_lib::Puzzle* load(const qtools::PuzzleRecord& record, int difficulty, int language = -1) {
        const std::string name = "wii/rules" + std::to_string(m_count++) + ".lql";
        if (!m_disc.write(name, qtools::writePuzzleBank({{1, (std::int8_t)language, (std::uint8_t)difficulty, record}})))
            throw std::runtime_error("cannot write " + name);
        m_bank.Load(name.c_str());
        Tarko_lib::Puzzle* p = m_bank.GetPuzzle(1, language < 0 ? 0 : language);
        if (!p) throw std::runtime_error("the bank refused " + name);
        return p;
    }

    TempDisc m_disc;
    NoDraws m_random;
    Tarko_lib::PuzzleBank m_bank{m_random};
    int m_count = 0;
};

// Profile 0 made active over a fresh storage, for the Tournament countdown and the debug key,
// while this lives.
class ActiveProfile {
public:
    ActiveProfile() {
        char home[NAND_MAX_PATH];
        NANDGetHomeDir(home);
        Tarko_lib::lDialogManager::Init(nullptr, nullptr, nullptr);
        Tarko_lib::QLProfileManager::Init();
        Tarko_lib::QLProfileManager::SetActiveProfile(0);
    }
    ~ActiveProfile() {
        if (m_input.get()) {
            char error[64];
            sdkhost::setInputScript("", error, sizeof error);
            m_input->Deinit();
            Tarko_lib::lInputSystemBase::Select(nullptr);
        }
        Tarko_lib::QLProfileManager::Deinit();
        Tarko_lib::lDialogManager::Deinit();
    }
    ActiveProfile(const ActiveProfile&) = delete;
    ActiveProfile& operator=(const ActiveProfile&) = delete;

    // The tournament's current slot: a puzzle of that type flag with that target time.
    void tournamentSlot(int typeFlag, float targetTime) {
        QLTournamentData* t = Tarko_lib::QLProfileManager::GetActiveProfile()->GetTournamentData();
        t->m_currentPuzzle = 4;
        t->m_puzzleDataList[4].m_puzzleType = (s8)typeFlag;
        t->m_puzzleDataList[4].m_fTargetTime = targetTime;
    }

    // The profile becomes the debug profile and the first remote holds PLUS.
    void holdDebugKey() {
        snprintf(Tarko_lib::QLProfileManager::GetActiveProfile()->GetName(), QL_NAME_SIZE, "ZUMBRELK");
        m_input.reset(new Tarko_lib::lInputSystemWII);
        Tarko_lib::lInputSystemBase::Select(m_input.get());
        m_input->Init(nullptr);
        char error[64];
        if (!sdkhost::setInputScript("press PLUS\n", error, sizeof error)) throw std::runtime_error(error);
        Tarko_lib::lInput->Update();
    }

private:
    TempNand m_nand;
    std::unique_ptr<Tarko_lib::lInputSystemWII> m_input;
};

} // namespace rulesfixtures
