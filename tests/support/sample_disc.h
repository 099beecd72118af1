// The sample disc's own files on a fixture disc: the built disc's sprite banks written over the
// fixture's flat stand-ins, for tests that look at the art a player sees rather than at boxes of
// the listed sizes, and its puzzle banks read with the game's own reader, for tests that play what
// the disc holds. Needs QUORLIN_SAMPLE_DISC (the built disc folder) and a dependency on the disc
// target.
#pragma once
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>

#include "disc_paths.h"
#include "fixture_disc.h"
#include "qlpuzzlebank.h"
#include "qtools/file_bytes.h"

namespace sampledisc {

// Files of the built disc by their paths on it ("wii/uk_english.txz", ...), read once a run.
inline void addFiles(const FixtureDisc& disc, std::initializer_list<std::string> paths) {
    static std::map<std::string, qtools::Bytes> read;
    for (const std::string& path : paths) {
        auto found = read.find(path);
        if (found == read.end()) {
            qtools::Bytes bytes;
            if (!qtools::readFileBytes(std::string(QUORLIN_SAMPLE_DISC) + "/" + path, bytes))
                throw std::runtime_error("cannot read the sample disc's " + path);
            found = read.emplace(path, std::move(bytes)).first;
        }
        disc.write(path, found->second);
    }
}

// The banks of that name (as the game names them: "fe", "puzzles", ...).
inline void addBanks(const FixtureDisc& disc, std::initializer_list<const char*> banks) {
    for (const char* bank : banks) addFiles(disc, {discBankPath(bank)});
}

// Every puzzle of a bank type (PuzzleType) and difficulty in the built disc's banks, each game
// language's bank in turn, as the game's bank reader gives it: visit(puzzle, language). The
// puzzle lives until the next one is read. A record of the disc's index that the reader refuses
// throws.
template <class Visit>
void forEachPuzzle(const FixtureDisc& disc, int type, int difficulty, Visit visit) {
    class NoDraws : public Tarko_lib::PuzzleRandom {
    public:
        u32 RandU32() override { return 0; }
        float RandFloat() override { return 0.0f; }
    } draws;
    for (int language = 0; language < 8; ++language) {
        const std::string path = std::string("wii/puz_") + Tarko_lib::PuzzleBank::GetLanguageCode(language) + ".lql";
        addFiles(disc, {path});
        Tarko_lib::PuzzleBank bank(draws);
        bank.Load(path.c_str());
        if (bank.m_pairs.Size() == 0) throw std::runtime_error("the sample disc's " + path + " holds no puzzle");
        for (int i = 0; i < bank.m_pairs.Size(); ++i) {
            const Tarko_lib::Pair pair = bank.m_pairs(i);
            if (pair.type != type || pair.difficulty != difficulty || !Tarko_lib::PuzzleBank::LanguageMatches(pair, language))
                continue;
            Tarko_lib::Puzzle* puzzle = bank.GetPuzzle((int)pair.puzzleId, language);
            if (!puzzle) throw std::runtime_error("the game refuses puzzle " + std::to_string(pair.puzzleId) + " of " + path);
            visit(*puzzle, language);
        }
    }
}

} // namespace sampledisc
