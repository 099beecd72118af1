// Fields of the stored save block ("save.dat"), read straight from its bytes: each is decoded
// big-endian at its own offset, independently of the game's reader, so a scenario checks the
// stored layout itself and not only what the game makes of it.
//
// A field is named by its path in the block, with the members' names of the game's save
// structures and indices in brackets:
//     version                      global.language          global.lastPlayerProfile
//     profile[0].bUsed             profile[0].name          profile[1].musicVolume
//     profile[0].tournamentData.m_numPassesUsed
//     profile[0].tournamentData.m_puzzleDataList[2].m_puzzleStatus
//     profile[0].tournamentActivePuzzle.bActive    profile[0].simplypuzzleActivePuzzle.id
//     profile[0].quickblastData.m_statList[0]      profile[0].fastandfunData.m_currentPuzzle
// Names are NUL-terminated texts, flags 0 or 1, numbers decimal (floats as %g).
#pragma once
#include <string>
#include <vector>

namespace e2e {

// The field's value as text in *value; false with the reason in *error when the path names no
// field or the block is too short for it.
bool saveField(const std::vector<unsigned char>& block, const std::string& path, std::string* value,
               std::string* error);

} // namespace e2e
