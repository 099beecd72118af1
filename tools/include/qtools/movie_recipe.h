// Movie recipes: the text a disc movie (a logo at start-up) is made from: SVG pictures that
// move, scale and fade over a backdrop, and a jingle from a sound recipe (sound_recipe.h).
//
// One statement a line; "#" at the start of a word starts a comment; files are found beside
// the recipe. Times are in seconds from the movie's start.
//
//     size W H                    the picture size (default 640 480; W a multiple of 16, H of 8)
//     rate FPS                    pictures a second (default 29.97)
//     length S                    how long the movie runs
//     quality N                   JPEG quality, 1 to 100 (default 85)
//     backdrop FILE.svg           drawn behind everything at the movie's size (default black)
//     fade in S | fade out S      from black at the start, to black at the end
//     picture NAME FILE.svg size W H at X Y
//         a picture, rendered at W x H and centred on X Y; pictures are drawn in the order given
//     key NAME S [opacity A] [scale F] [move DX DY] [turn DEGREES]
//         the picture's state at S seconds; what a key leaves out stays as the key before had it
//         (at first: opacity 1, scale 1, no move or turn). Between keys the state eases from one
//         to the next; before the first and after the last it holds.
//     sound FILE [at S]           the jingle: a sound recipe, starting at S (default 0)
#pragma once
#include <string>
#include <vector>

#include "qtools/sound_recipe.h"
#include "qtools/thp_writer.h"

namespace qtools {

struct MovieKey {
    double time = 0;
    double opacity = 1, scale = 1, dx = 0, dy = 0, turn = 0;
};

struct MoviePicture {
    std::string name;
    std::string file;  // as found beside the recipe
    unsigned width = 0, height = 0;
    double x = 0, y = 0;
    std::vector<MovieKey> keys;  // in time order
};

struct MovieRecipe {
    unsigned width = 640, height = 480;
    float rate = 29.97f;
    double length = 0;
    int quality = 85;
    std::string backdrop;  // a file, or empty
    double fadeIn = 0, fadeOut = 0;
    std::vector<MoviePicture> pictures;
    std::string sound;  // a sound recipe file, or empty
    double soundAt = 0;

    // Every file the movie is made from, the recipe's own excepted.
    std::vector<std::string> files() const;
};

// Throws std::runtime_error with "name:line: message" for a mistake. Files are not read here.
MovieRecipe parseMovieRecipe(const std::string& text, const std::string& baseDir, const std::string& sourceName);
MovieRecipe loadMovieRecipe(const std::string& path);

// A picture's state at a time, eased between its keys.
MovieKey movieStateAt(const MoviePicture& picture, double time);

// Renders the pictures and the jingle. Throws std::runtime_error naming the file for a picture
// or sound that cannot be made.
ThpMovie renderMovie(const MovieRecipe& recipe);

} // namespace qtools
