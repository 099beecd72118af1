// The sample disc's own pictures on a fixture disc: the built disc's sprite banks written over the
// fixture's flat stand-ins, for tests that look at the art a player sees rather than at boxes of
// the listed sizes. Needs QUORLIN_SAMPLE_DISC (the built disc folder) and a dependency on the
// disc target.
#pragma once
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>

#include "disc_paths.h"
#include "fixture_disc.h"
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

} // namespace sampledisc
