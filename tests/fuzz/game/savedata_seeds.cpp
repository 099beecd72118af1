// Seeds of savedata_fuzz: the images our code stores: a first boot's defaults, a game under
// way, and a block of the version before, which the game replaces.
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
    return ok ? 0 : 1;
}
