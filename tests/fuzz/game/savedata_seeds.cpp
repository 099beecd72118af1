// Seeds of savedata_fuzz: the images our code stores: a first boot's defaults, a game under
// way, and a block of the version before, which the game replaces; and one that is not ours.
#include "../../game/savedata_fixtures.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    using namespace savefixtures;
    bool ok = quorlinfuzz::writeSeed(argv[1], "defaults", image(defaultBlock()));
    ok &= quorlinfuzz::writeSeed(argv[1], "played", image(playedBlock()));
    QLSaveData old = playedBlock();
    old.version = 1;
    ok &= quorlinfuzz::writeSeed(argv[1], "version_1", image(old));
    // A block from elsewhere: a version this game does not know, times that are no number, a
    // Quick Blast history with a hole, negative records.
    QLSaveData foreign = playedBlock();
    foreign.version = 113;
    foreign.profile[0].tournamentUnlockedLevels = 150;
    foreign.profile[0].tournamentData.m_puzzleDataList[2].m_fTargetTime = __builtin_nanf("");
    foreign.profile[1].quickblastData.m_statList[2].m_score = -1;
    foreign.profile[2].fastandfunData.m_mostProPuzzlesComplete = -4;
    ok &= quorlinfuzz::writeSeed(argv[1], "foreign", image(foreign));
    return ok ? 0 : 1;
}
