// Fuzz target: the movie-recipe reader, which takes files people write by hand. Any input gives
// a movie or an error naming the file and its line, never a crash or a hang; a movie it gives
// has keys in time order and eased states within their ranges.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fuzz_common.h"
#include "qtools/movie_recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text((const char*)data, size);
    qtools::MovieRecipe movie;
    try {
        movie = qtools::parseMovieRecipe(text, "dir", "fuzz.movie");
    } catch (const std::runtime_error& e) {
        quorlinfuzz::expect(std::string(e.what()).rfind("fuzz.movie", 0) == 0, "an error names the recipe");
        return 0;
    }
    quorlinfuzz::expect(movie.length > 0 && movie.width % 16 == 0 && movie.height % 8 == 0, "a movie has a size");
    for (const qtools::MoviePicture& p : movie.pictures) {
        for (std::size_t i = 1; i < p.keys.size(); ++i)
            quorlinfuzz::expect(p.keys[i - 1].time < p.keys[i].time, "keys in time order");
        for (int k = 0; k <= 20; ++k) {
            qtools::MovieKey s = qtools::movieStateAt(p, movie.length * k / 20);
            quorlinfuzz::expect(s.opacity >= 0 && s.opacity <= 1, "an opacity from 0 to 1");
        }
    }
    return 0;
}
