// Seeds of thp_player_fuzz: small movies from the THP writer, silent and with sound, with and
// without the frame-offset table, looping (the first byte says how the player plays the rest).
#include <string>

#include "movie_fixtures.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const MovieSpec specs[] = {
        {.frames = 3},
        {.frames = 4, .sound = true},
        {.frames = 3, .sound = true, .tracks = 2, .offsets = false},
        {.frames = 2, .rate = 59.94f},
    };
    int n = 0;
    for (const MovieSpec& s : specs) {
        qtools::Bytes file = testMovieFile(s);
        for (unsigned char how : {0, 1, 2}) {
            if (!quorlinfuzz::writeSeed(argv[1], "movie" + std::to_string(n++) + ".thp", quorlinfuzz::tagged(how, file))) return 1;
        }
    }
    return 0;
}
