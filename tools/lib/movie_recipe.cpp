// The movie-recipe reader and the renderer of its pictures. See movie_recipe.h.
#include "qtools/movie_recipe.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "statements.h"
#include "svg_document.h"

namespace qtools {
namespace {

constexpr double kMaxMovieSeconds = 60.0;

// Adds a key to a picture declared earlier. The new key starts as a copy of the picture's last
// one, so options left out carry over: after "opacity 0.5", a later key that sets just "scale 2"
// keeps opacity 0.5.
void keyStatement(Statement& st, MovieRecipe& movie) {
    const std::string& name = st.word("picture name");
    auto picture = std::find_if(movie.pictures.begin(), movie.pictures.end(),
                                [&](const MoviePicture& p) { return p.name == name; });
    if (picture == movie.pictures.end()) st.fail("no picture '" + name + "' above");
    MovieKey key = picture->keys.empty() ? MovieKey{} : picture->keys.back();
    key.time = st.real("key time", 0, kMaxMovieSeconds);
    // Strictly rising times keep b.time - a.time above zero in movieStateAt, which divides by it.
    if (!picture->keys.empty() && key.time <= picture->keys.back().time)
        st.fail("keys of a picture must come in time order");
    while (!st.done()) {
        const std::string option = st.word("key option");
        if (option == "opacity") key.opacity = st.real("opacity", 0, 1);
        else if (option == "scale") key.scale = st.real("scale", 0, 16);
        else if (option == "move") {
            key.dx = st.real("move x", -10000, 10000);
            key.dy = st.real("move y", -10000, 10000);
        } else if (option == "turn") key.turn = st.real("turn", -36000, 36000);
        else st.fail("unknown key option '" + option + "'");
    }
    picture->keys.push_back(key);
}

// Reads one statement into the movie. Code after st.fail depends on it not returning:
// keyStatement, for instance, would go on to use the end iterator. Repeating a setting such as
// rate replaces the earlier value, while picture and key statements add up.
void statement(Statement& st, const std::string& baseDir, MovieRecipe& movie) {
    const std::string keyword = st.word("statement");
    if (keyword == "size") {
        movie.width = st.number("width");
        movie.height = st.number("height");
        if (!movie.width || !movie.height || movie.width % 16 || movie.height % 8 || movie.width > 1024 ||
            movie.height > 1024)
            st.fail("the size must be a multiple of 16 x 8 up to 1024 x 1024");
    } else if (keyword == "rate") {
        movie.rate = (float)st.real("rate", 1, 60);
    } else if (keyword == "length") {
        movie.length = st.real("length", 0.1, kMaxMovieSeconds);
    } else if (keyword == "quality") {
        movie.quality = (int)st.number("quality");
        if (movie.quality < 1 || movie.quality > 100) st.fail("the quality must be 1 to 100");
    } else if (keyword == "backdrop") {
        movie.backdrop = joinPath(baseDir, st.word("backdrop file"));
    } else if (keyword == "fade") {
        const std::string which = st.word("'in' or 'out'");
        if (which == "in") movie.fadeIn = st.real("fade", 0, kMaxMovieSeconds);
        else if (which == "out") movie.fadeOut = st.real("fade", 0, kMaxMovieSeconds);
        else st.fail("fade in or fade out, not '" + which + "'");
    } else if (keyword == "picture") {
        MoviePicture p;
        p.name = st.word("picture name");
        // Keys find their picture by name, so a second picture with the same name could not be
        // reached.
        for (const MoviePicture& other : movie.pictures)
            if (other.name == p.name) st.fail("picture '" + p.name + "' again");
        if (movie.pictures.size() >= 32) st.fail("too many pictures");
        p.file = joinPath(baseDir, st.word("picture file"));
        if (!st.accept("size")) st.fail("a picture needs 'size' W H");
        p.width = st.number("width");
        p.height = st.number("height");
        if (!p.width || !p.height || p.width > 4096 || p.height > 4096) st.fail("a picture is 1 to 4096 pixels a side");
        if (!st.accept("at")) st.fail("a picture needs 'at' X Y");
        // This is where the picture's centre goes, not its corner; renderMovie shifts the drawing
        // by half its size.
        p.x = st.real("x", -4096, 4096);
        p.y = st.real("y", -4096, 4096);
        movie.pictures.push_back(p);
    } else if (keyword == "key") {
        keyStatement(st, movie);
    } else if (keyword == "sound") {
        movie.sound = joinPath(baseDir, st.word("sound recipe"));
        if (st.accept("at")) movie.soundAt = st.real("sound start", 0, kMaxMovieSeconds);
    } else {
        st.fail("unknown statement '" + keyword + "'");
    }
    if (!st.done()) st.fail("unexpected '" + st.word("word") + "'");
}

double ease(double t) { return t * t * (3 - 2 * t); }

struct CairoSurface {
    // Declared before cr because members are initialised in this order and cr is created from it.
    cairo_surface_t* surface;
    cairo_t* cr;
    CairoSurface(unsigned w, unsigned h)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (int)w, (int)h)), cr(cairo_create(surface)) {}
    ~CairoSurface() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    CairoSurface(const CairoSurface&) = delete;
    CairoSurface& operator=(const CairoSurface&) = delete;
};

} // namespace

std::vector<std::string> MovieRecipe::files() const {
    std::vector<std::string> out;
    if (!backdrop.empty()) out.push_back(backdrop);
    // Pictures sharing a file, or using the backdrop's, are listed once.
    for (const MoviePicture& p : pictures)
        if (std::find(out.begin(), out.end(), p.file) == out.end()) out.push_back(p.file);
    if (!sound.empty()) out.push_back(sound);
    return out;
}

MovieRecipe parseMovieRecipe(const std::string& text, const std::string& baseDir, const std::string& sourceName) {
    MovieRecipe movie;
    forEachStatement(text, sourceName, [&](Statement& st) { statement(st, baseDir, movie); });
    // These checks wait for the whole text, since length and fades may come in any order. Fades of
    // 1 and 2 seconds need a movie of at least 3.
    if (!(movie.length > 0)) throw std::runtime_error(sourceName + ": a movie needs a length");
    if (movie.fadeIn + movie.fadeOut > movie.length)
        throw std::runtime_error(sourceName + ": the fades last longer than the movie");
    return movie;
}

MovieRecipe loadMovieRecipe(const std::string& path) {
    return parseMovieRecipe(readTextFile(path), folderOf(path), path);
}

// Gives the picture's state at a time: the first key holds before its time, the last key after its
// own, and values between two keys are eased. With opacity 0 at 1 s and 1 at 3 s, time 1.5 gives u
// = ease(0.25), so opacity 0.15625.
MovieKey movieStateAt(const MoviePicture& picture, double time) {
    if (picture.keys.empty()) return MovieKey{time};
    if (time <= picture.keys.front().time) return picture.keys.front();
    for (std::size_t i = 1; i < picture.keys.size(); ++i) {
        const MovieKey& a = picture.keys[i - 1];
        const MovieKey& b = picture.keys[i];
        if (time < b.time) {
            const double u = ease((time - a.time) / (b.time - a.time));
            auto mix = [u](double x, double y) { return x + (y - x) * u; };
            return MovieKey{time, mix(a.opacity, b.opacity), mix(a.scale, b.scale), mix(a.dx, b.dx), mix(a.dy, b.dy),
                            mix(a.turn, b.turn)};
        }
    }
    return picture.keys.back();
}

ThpMovie renderMovie(const MovieRecipe& recipe) {
    ThpMovie movie;
    movie.frameRate = recipe.rate;
    movie.quality = recipe.quality;
    const unsigned w = recipe.width, h = recipe.height;

    std::unique_ptr<SvgDocument> backdrop;
    if (!recipe.backdrop.empty()) backdrop = std::make_unique<SvgDocument>(recipe.backdrop);
    std::vector<std::unique_ptr<SvgDocument>> pictures;
    // Loaded once in recipe order, so pictures[i] matches recipe.pictures[i] in every frame.
    for (const MoviePicture& p : recipe.pictures) pictures.push_back(std::make_unique<SvgDocument>(p.file));

    // The backdrop does not move: drawn once, painted under every picture.
    CairoSurface back(w, h);
    // The black base makes the surface opaque even where the backdrop is transparent, so each
    // frame's paint of it wipes out the previous frame.
    cairo_set_source_rgb(back.cr, 0, 0, 0);
    cairo_paint(back.cr);
    if (backdrop) backdrop->draw(back.cr, w, h);

    // 2.5 s at 30 frames a second gives 75. The minimum of 1 matters for 0.1 s at rate 1, which
    // rounds to 0.
    const std::size_t frames = std::max<std::size_t>(1, (std::size_t)std::llround(recipe.length * recipe.rate));
    CairoSurface frame(w, h);
    for (std::size_t k = 0; k < frames; ++k) {
        const double t = (double)k / recipe.rate;
        cairo_t* cr = frame.cr;
        cairo_set_source_surface(cr, back.surface, 0, 0);
        cairo_paint(cr);
        for (std::size_t i = 0; i < recipe.pictures.size(); ++i) {
            const MoviePicture& p = recipe.pictures[i];
            const MovieKey s = movieStateAt(p, t);
            // A zero scale must not reach cairo_scale: the matrix could not be inverted and the
            // context would stay in an error state.
            if (s.opacity <= 0 || s.scale <= 0) continue;
            cairo_save(cr);
            // Cairo applies the latest transform to points first: the centre moves to the origin,
            // then come scale, turn and placement. So a picture turns and grows about its centre.
            cairo_translate(cr, p.x + s.dx, p.y + s.dy);
            cairo_rotate(cr, s.turn * M_PI / 180.0);
            cairo_scale(cr, s.scale, s.scale);
            cairo_translate(cr, -(double)p.width / 2, -(double)p.height / 2);
            // Drawing into a group lets the opacity apply to the finished picture; shapes that
            // overlap within it don't show through each other.
            cairo_push_group(cr);
            pictures[i]->draw(cr, p.width, p.height);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, s.opacity);
            cairo_restore(cr);
        }
        double black = 0;
        if (recipe.fadeIn > 0 && t < recipe.fadeIn) black = 1 - ease(t / recipe.fadeIn);
        // Taken from the rounded frame count, not recipe.length, so left reaches 0 on the last
        // frame.
        const double end = (double)frames / recipe.rate;
        // The last picture is wholly black: the movie ends where the screen after it starts.
        const double left = end - (double)(k + 1) / recipe.rate;
        // Where both fades overlap, the darker one wins.
        if (recipe.fadeOut > 0 && left < recipe.fadeOut) black = std::max(black, 1 - ease(std::max(left, 0.0) / recipe.fadeOut));
        if (black > 0) {
            cairo_set_source_rgba(cr, 0, 0, 0, black);
            cairo_paint(cr);
        }
        Image picture = imageFromCairo(frame.surface, w, h);
        movie.frames.push_back(std::move(picture));
    }

    if (!recipe.sound.empty()) {
        SoundSpec jingle = loadSoundRecipe(recipe.sound);
        Pcm16 sound = renderSound(jingle);
        if (sound.channels != 2) {
            // The movie's tracks are stereo, so a mono jingle sounds on both sides.
            Pcm16 stereo;
            stereo.channels = 2;
            stereo.rate = sound.rate;
            for (std::int16_t s : sound.samples) stereo.samples.insert(stereo.samples.end(), {s, s});
            sound = std::move(stereo);
        }
        // Rounds in pairs, then doubles, so left and right never swap: 0.5 s at 32000 Hz is 16000
        // pairs, 32000 zeros.
        const std::size_t lead = (std::size_t)std::llround(recipe.soundAt * sound.rate) * 2;
        sound.samples.insert(sound.samples.begin(), lead, 0);
        // The sound ends with the pictures, fading with them (or in the last 20 ms), so that
        // nothing is cut off mid-note.
        const std::size_t pairs = std::min(sound.frames(), (std::size_t)((double)frames / recipe.rate * sound.rate));
        // Cuts a sound that outlasts the pictures; a shorter one is not padded.
        sound.samples.resize(pairs * 2);
        const std::size_t fade =
            std::min(pairs, (std::size_t)(std::max(recipe.fadeOut, 0.02) * sound.rate));
        for (std::size_t i = 0; i < fade; ++i) {
            // i counts back from the last pair, which gets gain 0. An empty sound makes fade 0, so
            // the loop and this division are skipped.
            const double gain = ease((double)i / (double)fade);
            for (std::size_t c = 0; c < 2; ++c) {
                std::int16_t& s = sound.samples[(pairs - 1 - i) * 2 + c];
                s = (std::int16_t)std::lround(s * gain);
            }
        }
        movie.tracks.push_back(std::move(sound));
    }
    return movie;
}

} // namespace qtools
