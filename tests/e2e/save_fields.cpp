/*
 * Turns a dotted path into a byte offset in the stored block and prints the bytes found there as
 * text. The layout is held in constant tables, one per structure, which point to each other from
 * the whole block down to single fields. The lookup takes the path one part at a time, finds it in
 * the current table, adds its offset and moves on to that member's own table. Only when the path
 * has ended on a plain field is the block's length checked and the bytes decoded by the field's
 * kind. The tables must match the layout the game writes.
 */
#include "save_fields.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace e2e {
namespace {

enum Kind { kStruct, kFlag, kU8, kS8, kU32, kS32, kF32, kText };

// One member of a stored structure: its offset in its parent, its kind, and for an array its
// element count and stride (count 0: not an array). A text's size is its stride.
struct Node {
    const char* name;
    // Counted from the start of the enclosing structure, or of its array element, not from the
    // start of the block.
    int offset;
    Kind kind;
    int count;
    int stride;
    const Node* members;  // kStruct: ended by a null name
};

// The member search stops only at a null name, so each table has to end with this entry.
constexpr Node kEnd = {nullptr, 0, kStruct, 0, 0, nullptr};

const Node kTournamentSlot[] = {
    {"m_puzzleType", 0, kS8, 0, 0, nullptr},     {"m_puzzleId", 4, kS32, 0, 0, nullptr},
    {"m_puzzleStatus", 8, kS8, 0, 0, nullptr},   {"m_score", 12, kS32, 0, 0, nullptr},
    {"m_fTargetTime", 16, kF32, 0, 0, nullptr},  {"m_fCompleteTime", 20, kF32, 0, 0, nullptr},
    kEnd,
};
// Takes 20 + 20 * 24 = 500 bytes, which is just the distance from tournamentData at 276 to the
// next member at 776.
const Node kTournament[] = {
    {"m_bNewGame", 0, kFlag, 0, 0, nullptr},
    {"m_currentPuzzle", 4, kS32, 0, 0, nullptr},
    {"m_currentDifficulty", 8, kS8, 0, 0, nullptr},
    {"m_highestDifficultyUnlocked", 9, kS8, 0, 0, nullptr},
    {"m_numPasses", 10, kS8, 0, 0, nullptr},
    {"m_numPassesUsed", 11, kS8, 0, 0, nullptr},
    {"m_targetScore", 12, kS32, 0, 0, nullptr},
    {"m_currentScore", 16, kS32, 0, 0, nullptr},
    {"m_puzzleDataList", 20, kStruct, 20, 24, kTournamentSlot},
    kEnd,
};
// The data ends at 12 + 210 = 222, but the structure takes 224 bytes in a profile (776 to 1000,
// and 1252 to 1476).
const Node kActivePuzzle[] = {
    {"bActive", 0, kFlag, 0, 0, nullptr},
    {"type", 4, kU32, 0, 0, nullptr},
    {"id", 8, kU32, 0, 0, nullptr},
    {"data", 12, kU8, 210, 1, nullptr},
    kEnd,
};
const Node kQuickBlastStat[] = {{"m_score", 0, kS32, 0, 0, nullptr}, kEnd};
const Node kQuickBlast[] = {
    {"m_bNewGame", 0, kFlag, 0, 0, nullptr},
    {"m_name", 1, kText, 0, 32, nullptr},
    {"m_difficulty", 33, kS8, 0, 0, nullptr},
    {"m_fTimeLimit", 36, kF32, 0, 0, nullptr},
    {"m_puzzles", 40, kS8, 0, 0, nullptr},
    {"m_currentScore", 44, kS32, 0, 0, nullptr},
    {"m_statOffset", 48, kS32, 0, 0, nullptr},
    {"m_statList", 52, kStruct, 50, 4, kQuickBlastStat},
    kEnd,
};
const Node kFastAndFun[] = {
    {"m_currentPuzzle", 0, kS32, 0, 0, nullptr},
    {"m_mostBeginnerPuzzlesComplete", 4, kS32, 0, 0, nullptr},
    {"m_mostIntermediatePuzzlesComplete", 8, kS32, 0, 0, nullptr},
    {"m_mostProPuzzlesComplete", 12, kS32, 0, 0, nullptr},
    kEnd,
};
const Node kSudokuOptions[] = {{"rowColHighlight", 0, kFlag, 0, 0, nullptr}, kEnd};
// The last member starts at 1476 and takes 16 bytes, giving the 1492 used as the profile stride in
// the block's table. Moving a member means changing that stride and the offsets after it as well.
const Node kProfile[] = {
    {"bUsed", 0, kFlag, 0, 0, nullptr},
    {"name", 1, kText, 0, 16, nullptr},
    {"handedness", 17, kU8, 0, 0, nullptr},
    {"puzzlesUsed", 18, kU8, 252, 1, nullptr},
    {"musicVolume", 270, kU8, 0, 0, nullptr},
    {"soundVolume", 271, kU8, 0, 0, nullptr},
    {"sudokuOptions", 272, kStruct, 0, 0, kSudokuOptions},
    {"tournamentUnlockedLevels", 273, kU8, 0, 0, nullptr},
    {"tournamentData", 276, kStruct, 0, 0, kTournament},
    {"tournamentActivePuzzle", 776, kStruct, 0, 0, kActivePuzzle},
    {"quickblastData", 1000, kStruct, 0, 0, kQuickBlast},
    {"simplypuzzleActivePuzzle", 1252, kStruct, 0, 0, kActivePuzzle},
    {"fastandfunData", 1476, kStruct, 0, 0, kFastAndFun},
    kEnd,
};
const Node kGlobal[] = {{"language", 0, kU8, 0, 0, nullptr}, {"lastPlayerProfile", 1, kU8, 0, 0, nullptr}, kEnd};
const Node kBlock[] = {
    {"version", 0, kU8, 0, 0, nullptr},
    {"global", 1, kStruct, 0, 0, kGlobal},
    {"profile", 4, kStruct, 4, 1492, kProfile},
    kEnd,
};

// Gives 0 for a text, whose size is in its stride, and for a structure, which is refused before
// its size matters.
int sizeOf(Kind kind) {
    switch (kind) {
        case kFlag:
        case kU8:
        case kS8: return 1;
        case kU32:
        case kS32:
        case kF32: return 4;
        default: return 0;
    }
}

} // namespace

// For profile[1].tournamentData.m_currentScore the offset grows as 4 + 1492, then + 276, then +
// 16, to 1788. On failure *value is left as it was; on success *error is.
bool saveField(const std::vector<unsigned char>& block, const std::string& path, std::string* value,
               std::string* error) {
    const Node* members = kBlock;
    const Node* node = nullptr;
    size_t offset = 0;
    size_t at = 0;
    // The <= makes an empty path, or one ending in a dot, go through once more with an empty name,
    // which is then refused. It also guarantees one pass, so node is set after the loop.
    while (at <= path.size()) {
        // Must come before the search: a plain field has no member table, and the loop below would
        // follow a null pointer.
        if (node && node->kind != kStruct) {
            *error = "no field " + path + " (" + node->name + " has no members)";
            return false;
        }
        size_t end = path.find('.', at);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(at, end - at);
        int index = -1;
        const size_t bracket = part.find('[');
        if (bracket != std::string::npos) {
            char* stop = nullptr;
            index = (int)strtol(part.c_str() + bracket + 1, &stop, 10);
            // Refuses [], [x], [-1], an unclosed bracket and anything after the closing one.
            if (stop == part.c_str() + bracket + 1 || *stop != ']' || stop[1] != '\0' || index < 0) {
                *error = "bad index in " + path;
                return false;
            }
            part.resize(bracket);
        }
        node = nullptr;
        for (const Node* m = members; m->name; ++m)
            if (part == m->name) node = m;
        if (!node) {
            *error = "no field " + path + " (no member " + part + ")";
            return false;
        }
        // An index has to be given exactly when the member is an array. Without one, index is -1,
        // which passes the second test for a plain member.
        if ((node->count > 0) != (index >= 0) || index >= node->count) {
            *error = "no field " + path + " (" + node->name +
                     (node->count > 0 ? " wants an index below " + std::to_string(node->count) : " is no array") + ")";
            return false;
        }
        offset += node->offset + (index >= 0 ? (size_t)index * node->stride : 0);
        members = node->members;
        at = end + 1;
    }
    if (node->kind == kStruct) {
        *error = "no field " + path + " (a structure: name one of its members)";
        return false;
    }
    const size_t size = node->kind == kText ? (size_t)node->stride : (size_t)sizeOf(node->kind);
    // The whole field must fit, so a name needs all its 16 bytes even when its text is shorter.
    if (offset + size > block.size()) {
        *error = "the save block (" + std::to_string(block.size()) + " bytes) is too short for " + path;
        return false;
    }
    const unsigned char* p = block.data() + offset;
    // Built byte by byte, so the result does not depend on the host's byte order: 00 00 06 6c
    // gives 1644.
    const unsigned int word = size == 4 ? (unsigned)p[0] << 24 | (unsigned)p[1] << 16 | (unsigned)p[2] << 8 | p[3] : 0;
    char text[64];
    switch (node->kind) {
        // A text that fills its field without a NUL ends at the field's size.
        case kText: *value = std::string((const char*)p, strnlen((const char*)p, size)); return true;
        case kFlag:
        case kU8: snprintf(text, sizeof text, "%u", p[0]); break;
        case kS8: snprintf(text, sizeof text, "%d", (int)(signed char)p[0]); break;
        case kU32: snprintf(text, sizeof text, "%u", word); break;
        case kS32: snprintf(text, sizeof text, "%d", (int)word); break;
        case kF32: {
            float f;
            // Copies the bits rather than converting the number: 0x42a30000 becomes 81.5.
            memcpy(&f, &word, 4);
            snprintf(text, sizeof text, "%g", f);
            break;
        }
        default: break;
    }
    *value = text;
    return true;
}

} // namespace e2e
