// Dealing puzzles from the bank: a random unplayed puzzle of a kind for the active profile, and
// the stepping through a kind's puzzles in index order.
#include "qlprofile.h"
#include "qlpuzzlebank.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

namespace {

bool Matches(const Pair& pair, int type, int difficulty, int language) {
    return (int)pair.type == type && (int)pair.difficulty == difficulty && PuzzleBank::LanguageMatches(pair, language);
}

} // namespace

int PuzzleBank::GetRandomPuzzleId(int type, int difficulty, int language) {
    lAssertReport(difficulty >= 0 && difficulty <= 3, "GetRandomPuzzleId", "puzzlebank", __LINE__,
                  "difficulty >= 0 && difficulty <= 3");
    lLogFmt("Looking up puzzle type: %d difficulty: %d language: %d\n", type, difficulty, language);
    QLProfile* profile = QLProfileManager::GetActiveProfile();
    lAssertReport(profile != nullptr, "GetRandomPuzzleId", "puzzlebank", __LINE__,
                  "!( \"PuzzleBank: puzzles are dealt to the active profile\" )");
    QLSaveProfileData& played = *profile->m_data;

    const int count = m_pairs.Size();
    int first = -1, last = -1;
    for (int i = 0; i < count; ++i) {
        if (!Matches(m_pairs(i), type, difficulty, language)) continue;
        if (first < 0) first = i;
        last = i;
    }
    if (first < 0) return -1;

    // The start, computed in single precision from the generator's raw output as the game
    // always has, so that a seed deals the same puzzles.
    const u32 draw = m_random.RandU32();
    const float span = (float)(last - first) / 4294967296.0f;
    const int offset = (int)(span * (float)draw);
    int start = first + offset;
    if (start <= 0) start = 1;
    if (start >= count) start = 0;

    int i = start;
    for (;;) {
        const Pair& pair = m_pairs(i);
        if (Matches(pair, type, difficulty, language)) {
            if (!QLIsPuzzleUsed(played, (int)pair.puzzleId)) break;
            lLogFmt("PUZZLE %d is played, looking for another\n", i);
        }
        i = i + 1 < count ? i + 1 : 0;
        if (i != start) continue;
        // Every matching puzzle is played. Those dealt recently leave the history instead, so
        // that they are the last to come back: a second round frees them too.
        lLogFmt("All puzzles of this type are used, clearing list\n");
        for (int k = 0; k < count; ++k) {
            const Pair& p = m_pairs(k);
            if (!Matches(p, type, difficulty, language)) continue;
            if (QLProfileManager::IsInRecentUseHistory((int)p.puzzleId))
                QLProfileManager::RemoveFromRecentUseHistory((int)p.puzzleId);
            else
                QLSetPuzzleUsed(played, (int)p.puzzleId, false);
        }
    }

    const int id = (int)m_pairs(i).puzzleId;
    lLogFmt("PUZZLE %d is unplayed\n", i);
    QLSetPuzzleUsed(played, id, true);
    QLProfileManager::AddToRecentUseHistory(id);
    lLogFmt("Random puzzle chosen: %d\n", id);
    return id;
}

Puzzle* PuzzleBank::GetRandomPuzzle(int type, int difficulty, int language) {
    const int id = GetRandomPuzzleId(type, difficulty, language);
    if (id == -1) {
        lLogFmt("Couldn't get a puzzle ID\n");
        return nullptr;
    }
    return LoadPuzzle(id, language) ? m_currentPuzzle : nullptr;
}

int PuzzleBank::GetNextPrevPuzzleId(int& index, int type, int difficulty, int language, bool prev) {
    lLogFmt(prev ? "PREV %d,%d,%d,%d\n" : "NEXT %d,%d,%d,%d\n", index, type, difficulty, language);
    lArray<int> ids;
    ids.Empty(300);
    for (int i = 0; i < m_pairs.Size(); ++i)
        if (Matches(m_pairs(i), type, difficulty, language)) ids.Push((int)m_pairs(i).puzzleId);
    lLogFmt("%d puzzles\n", ids.Size());

    // An index the list cannot hold (the list changed since it was given) steps from the
    // nearer end.
    if (prev) {
        index = index - 1;
        if (index >= ids.Size()) index = ids.Size() - 1;
        if (index >= 0) return ids(index);
        lLogFmt("<=0\n");
        index = -1;
        return -2;
    }
    index = index + 1;
    if (index < 0) index = 0;
    if (index < ids.Size()) return ids(index);
    lLogFmt(">=Size\n");
    index = ids.Size();
    return -2;
}

} // namespace Tarko_lib
