// The synthesiser and its recipes: mistakes named by file and line, sequences played from
// chords in time, sounds that start and end at zero at the level asked, loops that ring on round
// their seam, and movie recipes eased between their keys, with a jingle that ends with them.
#include <gtest/gtest.h>
#include <math.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "qtools/movie_recipe.h"
#include "qtools/sound_recipe.h"
#include "qtools/synth.h"
#include "temp_dir.h"

namespace {

// 69 is the number of A at 440 Hz and an octave is 12 steps, so 261.63 Hz gives 69 + 12 *
// log2(0.5946) = 60, middle C. Rounding takes up the small error of the frequency, so notes can be
// compared as whole numbers.
int midiOf(double hz) { return (int)lround(69 + 12 * log2(hz / 440.0)); }

// Turns the parser's exception into text that a table of cases can compare. A recipe that parses
// without complaint gives "(accepted)", which begins like no expected message, so a mistake that
// goes unnoticed fails its case.
std::string errorOf(const std::string& text) {
    try {
        qtools::parseSoundRecipe(text, "x.sound");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(SoundRecipe, MistakesAreNamedByFileAndLine) {
    const std::string inst = "instrument t sine\n";
    // Mistakes in one statement carry its line number; those known only once the whole recipe is
    // read, such as a loop without a length, carry just the file name. In "c4 | c4" the first note
    // fills one beat, so the bar line comes where beat 2 starts instead of at the end of the bar.
    const struct {
        std::string text, expected;
    } cases[] = {
        {"rate 32000\nwobble 3\n", "x.sound:2: unknown statement 'wobble'"},
        {"rate fast\n", "x.sound:1: bad rate 'fast'"},
        {"rate 100000\n", "x.sound:1: rate must be 4000 to 48000"},
        {inst + "note u c4 at 0 for 1\n", "x.sound:2: no instrument 'u' above"},
        {inst + "note t c4 at 0\n", "x.sound:2: a note needs 'for'"},
        {inst + "note t h9 at 0 for 1\n", "x.sound:2: bad pitch 'h9'"},
        {inst + "seq t notes c4\n", "x.sound:2: a sequence needs tempo and bars above it"},
        {"tempo 120\nbars 2\n" + inst + "seq t notes c4 | c4\n", "x.sound:4: a bar line falls at beat 2 of a bar"},
        {"tempo 120\nbars 2\nchords Q7\n", "x.sound:3: bad chord 'Q7'"},
        {"tempo 120\nbars 2\n" + inst + "seq t notes 3\n", "x.sound:4: chord tones need chords above them"},
        {"tempo 120\nbars 2\n" + inst + "seq t notes . _\n", "x.sound:4: a sequence needs a note to play"},
        {"instrument t sine attack\n", "x.sound:1: missing attack"},
        {inst + inst, "x.sound:2: instrument 't' again"},
        {inst + "note t c4 at 0 for 1 loud\n", "x.sound:2: unexpected 'loud'"},
        {"instrument t sine \"open\n", "x.sound:1: unclosed quote"},
        {inst, "x.sound: the recipe plays no note"},
        {"loop\n" + inst + "note t c4 at 0 for 1\n", "x.sound: a loop needs a length or bars"},
        {"loop lead 2\nlength 1\n" + inst + "note t c4 at 0 for 0.5\n", "x.sound: a lead belongs to a loop"},
    };
    // Position 0 means the message must begin with the expected text but may go on after it. The
    // second errorOf runs only when the check fails, to show what came instead.
    for (const auto& c : cases) EXPECT_EQ(0u, errorOf(c.text).find(c.expected)) << c.text << "\n-> " << errorOf(c.text);
}

TEST(SoundRecipe, SequencesPlayTheChordsTonesInTime) {
    qtools::SoundSpec desc = qtools::parseSoundRecipe(
        "tempo 120        # half a second a beat\n"
        "bars 2\n"
        "chords C Am:2 F:2\n"
        "instrument t sine\n"
        "seq t bars 1 notes 1 3 5 8\n"
        "seq t bars 2 octave 3 notes 1:2 _ ch:1 x\n",
        "x.sound");
    // The recipe states no length, so it follows from the bars: 2 bars of 4 beats at 0.5 s each
    // make 4 s. The chords fill the same 8 beats: C for a whole bar, then Am and F for two each.
    EXPECT_DOUBLE_EQ(4.0, desc.length);
    // The last chord starts at beat 4 of bar 2, 2.0 + 3 * 0.5 = 3.5 s. Its fifth, C, is 48 and not
    // 60: a tone that would climb out of octave 3 is brought back down into it, so the three are
    // not in rising order.
    const struct {
        double start, length;
        int midi;
    } expected[] = {
        {0, 0.5, 60}, {0.5, 0.5, 64}, {1.0, 0.5, 67}, {1.5, 0.5, 72},  // C: 1 3 5 8 in octave 4
        {2.0, 1.5, 57},                                                // Am's root for two beats, tied one more
        {3.5, 0.5, 53}, {3.5, 0.5, 57}, {3.5, 0.5, 48},                // F's tones within octave 3
    };
    // Stops the test on a different count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(std::size(expected), desc.notes.size());
    for (size_t i = 0; i < desc.notes.size(); ++i) {
        EXPECT_NEAR(expected[i].start, desc.notes[i].start, 1e-9) << i;
        EXPECT_NEAR(expected[i].length, desc.notes[i].length, 1e-9) << i;
        EXPECT_EQ(expected[i].midi, midiOf(desc.notes[i].freq)) << i;
    }
    // Bar 2 is full after "ch", so the hit after it is never played.
    // A short pattern repeats to fill its bars.
    qtools::SoundSpec repeated = qtools::parseSoundRecipe(
        "tempo 60\nbars 2 beats 3\ninstrument t sine\nseq t step 0.5 notes c4 .\n", "x.sound");
    // Two bars of 3 beats at tempo 60 last 6 s. The pattern, a half-beat note and a half-beat
    // rest, is one beat long, so it is played 6 times and its last note starts at 5 s.
    ASSERT_EQ(6u, repeated.notes.size());
    EXPECT_DOUBLE_EQ(5.0, repeated.notes.back().start);
}

TEST(Synth, ASoundStartsAndEndsAtZeroAtThePeakAsked) {
    // Mixes a swept, detuned square, filtered noise, a pluck and reverb, so the checks below hold
    // for the sum of quite different sources and not just for a plain sine.
    qtools::SoundSpec desc = qtools::parseSoundRecipe(
        "rate 16000\npeak -6\nreverb 0.3 0.3\n"
        "instrument a square lowpass 2000 to 400 0.1 unison 3 10 attack 0.01 decay 0.1 sustain 0.5 release 0.05\n"
        "instrument b noise bandpass 3000 attack 0.001 release 0.02\n"
        "instrument c pluck\n"
        "note a c5 to g5 at 0 for 0.1\nnote b c4 at 0.05 for 0.02\nnote c e4 at 0.1 for 0.1\n",
        "x.sound");
    qtools::Pcm16 pcm = qtools::renderSound(desc);
    // A loose lower bound: the last note ends at 0.2 s, which is 3200 samples at this rate. It
    // also makes sure there are samples before front and back are read.
    ASSERT_GT(pcm.samples.size(), 1600u);
    EXPECT_EQ(0, pcm.samples.front());
    EXPECT_EQ(0, pcm.samples.back());
    int peak = 0;
    double sum = 0;
    for (int16_t s : pcm.samples) {
        peak = std::max(peak, std::abs((int)s));
        sum += s;
    }
    // A peak of -6 dB is about 16423 of 32767, and 0.05 dB either way allows roughly 95 steps.
    EXPECT_NEAR(-6.0, 20 * log10(peak / 32767.0), 0.05);
    EXPECT_LT(fabs(sum / (double)pcm.samples.size()), 30.0) << "no DC offset";
    // The noise has to come out the same on each render, so it cannot depend on the clock or on
    // state left by an earlier call.
    EXPECT_EQ(pcm.samples, qtools::renderSound(desc).samples) << "the same recipe, the same samples";

    // With the peak cleared, the gain is left to set the level, and 30 dB is a factor of about
    // 31.6, far more than 16 bits can hold here.
    desc.peakDb.reset();
    desc.gainDb = 30;
    EXPECT_THROW(qtools::renderSound(desc), std::runtime_error) << "a sound that would clip is refused";
}

TEST(Synth, ALoopRingsOnRoundItsSeamAndALeadTurnsIt) {
    // The note stops at 0.45 s and its release lasts until 0.65 s, 0.15 s past the length. In a
    // loop that tail falls on samples 0 to 1199, so sample 40 lies within it and sample 1600 lies
    // between its end and the next start at 3200.
    const std::string recipe =
        "rate 8000\nlength 0.5\ngain -6\n"
        "instrument t sine attack 0.01 decay 0 sustain 1 release 0.2\n"
        "note t 200 at 0.4 for 0.05\n";
    qtools::Pcm16 once = qtools::renderSound(qtools::parseSoundRecipe(recipe, "x.sound"));
    qtools::Pcm16 loop = qtools::renderSound(qtools::parseSoundRecipe("loop\n" + recipe, "x.sound"));
    ASSERT_EQ(4000u, loop.samples.size());
    EXPECT_EQ(0, once.samples[400]) << "played once, nothing sounds before the note";
    EXPECT_GT(std::abs((int)loop.samples[40]), 100) << "looped, its release sounds at the start";
    EXPECT_EQ(0, loop.samples[1600]) << "and has ended before the note comes round again";
    // Round the circle, seam included, the wave moves no faster than a 200 Hz sine at -6 dB can.
    const double fastest = 2 * M_PI * 200 / 8000 * 16384 * 1.05;
    const std::vector<int16_t>& x = loop.samples;
    for (size_t i = 0; i < x.size(); ++i) {
        // Adding the size before taking 1 keeps the unsigned index from wrapping below zero; i = 0
        // is then compared with sample 3999, which is the seam itself. The limit is 2 * pi * 200 /
        // 8000 * 16384, about 2574, and 5 percent more, about 2702.
        int step = std::abs(x[i] - x[(i + x.size() - 1) % x.size()]);
        ASSERT_LT(step, fastest) << "sample " << i;
    }
    // The lead of 0.1 s is 800 samples: what was at sample i is now at i + 800, and the last 800
    // samples move to the front. Only the 3200 that do not cross the end are compared.
    qtools::Pcm16 led = qtools::renderSound(qtools::parseSoundRecipe("loop lead 0.1\n" + recipe, "x.sound"));
    ASSERT_EQ(x.size(), led.samples.size());
    EXPECT_TRUE(std::equal(x.begin(), x.end() - 800, led.samples.begin() + 800)) << "the file starts 0.1 s earlier";
}

TEST(MovieRecipe, KeysEaseAndHoldAndMistakesAreNamed) {
    qtools::MovieRecipe movie = qtools::parseMovieRecipe(
        "length 2\nfade in 0.5\npicture p logo.svg size 100 50 at 320 240\n"
        "key p 0.5 opacity 0 scale 0.5\nkey p 1.5 opacity 1 move 10 -20\nsound jingle.sound at 0.25\n",
        "dir", "m.movie");
    ASSERT_EQ(1u, movie.pictures.size());
    EXPECT_EQ("dir/logo.svg", movie.pictures[0].file);
    // Pictures come before the sound, and both are joined to the recipe's directory.
    EXPECT_EQ((std::vector<std::string>{"dir/logo.svg", "dir/jingle.sound"}), movie.files());
    const qtools::MoviePicture& p = movie.pictures[0];
    EXPECT_DOUBLE_EQ(0, qtools::movieStateAt(p, 0.1).opacity) << "held before the first key";
    // Halfway between the keys at 0.5 and 1.5. The first key gives no move, so dy runs from 0 to
    // -20 and is -10 here; the second gives no scale, so 0.5 is carried over from the first.
    qtools::MovieKey mid = qtools::movieStateAt(p, 1.0);
    EXPECT_DOUBLE_EQ(0.5, mid.opacity) << "eased, half way at the middle";
    EXPECT_DOUBLE_EQ(0.5, mid.scale) << "a value a key leaves out stays";
    EXPECT_DOUBLE_EQ(-10, mid.dy);
    // One tenth of the way along, a straight line would give 0.1, and the bound works out to just
    // that, so linear easing fails.
    EXPECT_LT(qtools::movieStateAt(p, 0.6).opacity, 0.1 * 0.5 * 2) << "slow out of a key";
    EXPECT_DOUBLE_EQ(1, qtools::movieStateAt(p, 1.9).opacity) << "held after the last key";

    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"size 100 48\nlength 1\n", "m.movie:1: the size must be a multiple of 16 x 8"},
        {"length 1\nkey p 0\n", "m.movie:2: no picture 'p' above"},
        {"length 1\npicture p a.svg size 10 10 at 0 0\nkey p 0.5\nkey p 0.2\n", "m.movie:4: keys of a picture must"},
        {"length 1\nfade sideways 1\n", "m.movie:2: fade in or fade out"},
        {"fade in 1\n", "m.movie: a movie needs a length"},
        {"length 1\nfade in 0.8\nfade out 0.8\n", "m.movie: the fades last longer than the movie"},
    };
    for (const auto& c : cases) {
        // Stays as it is when nothing is thrown, and then matches no expected beginning.
        std::string what = "(accepted)";
        try {
            qtools::parseMovieRecipe(c.text, "", "m.movie");
        } catch (const std::runtime_error& e) {
            what = e.what();
        }
        EXPECT_EQ(0u, what.find(c.expected)) << c.text << "\n-> " << what;
    }
}

TEST(MovieRecipe, PicturesFadeFromAndToBlackWithTheJingle) {
    TempDir dir;
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the recipe is loaded.
    std::ofstream(dir / "white.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='16'>"
                                        "<rect width='32' height='16' fill='#ffffff'/></svg>";
    std::ofstream(dir / "j.sound") << "peak -6\ninstrument t sine\nnote t a4 at 0 for 2\n";
    // The picture is as large as the frame and centred in it, so the pixel read below shows the
    // fade alone. The fades leave 0.3 to 0.7 s at full light.
    std::ofstream(dir / "m.movie") << "size 32 16\nrate 10\nlength 1\nfade in 0.3\nfade out 0.3\n"
                                      "picture w white.svg size 32 16 at 16 8\nsound j.sound at 0.1\n";
    qtools::ThpMovie movie = qtools::renderMovie(qtools::loadMovieRecipe(dir / "m.movie"));
    ASSERT_EQ(10u, movie.frames.size());
    EXPECT_EQ(0, movie.frames.front().at(16, 8)[0]) << "from black";
    EXPECT_EQ(255, movie.frames[5].at(16, 8)[0]) << "the picture at full light between the fades";
    // Frame 9 is shown from 0.9 s, before the movie's end at 1 s. A fade that reached zero only at
    // 1 s would leave it a third lit.
    EXPECT_EQ(0, movie.frames.back().at(16, 8)[0]) << "to black: the last picture is black";
    ASSERT_EQ(1u, movie.tracks.size());
    EXPECT_EQ(2u, movie.tracks[0].channels);
    // Samples of the two channels alternate, so frame n starts at n * 2. At 32000 frames a second
    // the jingle enters at frame 3200, and 3199 is the last silent one before it.
    EXPECT_EQ(0, movie.tracks[0].samples[3199 * 2]) << "the jingle starts 0.1 s in";
    const auto& track = movie.tracks[0].samples;
    // 200 frames hold more than two periods of 440 Hz, about 73 frames each, so a crest is among
    // them wherever the phase falls.
    EXPECT_GT(*std::max_element(track.begin() + 16000 * 2, track.begin() + 16200 * 2), 8000) << "half way, it sounds";
    EXPECT_EQ(32000u, movie.tracks[0].frames()) << "a jingle longer than the movie ends with it";
    EXPECT_EQ(0, movie.tracks[0].samples.back()) << "faded out with the pictures, not cut off";
}

} // namespace
