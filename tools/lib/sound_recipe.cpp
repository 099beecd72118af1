// The sound-recipe reader. See sound_recipe.h for the language.
#include "qtools/sound_recipe.h"

#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

#include "statements.h"

namespace qtools {
namespace {

// Note 69 is A at 440 Hz and 12 notes double the frequency, so 81 gives 880 and 60 about 261.6.
double midiFreq(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// One chord of the chord line, as semitones above its root; -1 marks a tone the chord does not
// have. A ninth is 14, above the octave, until chordNotes folds it.
struct Chord {
    int root = 0;  // pitch class, 0 = C
    int third = 4, fifth = 7;
    int seventh = -1, ninth = -1, sixth = -1;
    double beats = 0;
};

// The intervals of a chord's quality.
bool chordQuality(const std::string& q, Chord& c) {
    // The empty key is the plain major triad, so "C" alone is found here. Case counts: "M7" is not
    // a quality.
    static const std::map<std::string, std::array<int, 5>> kQualities = {
        // third, fifth, seventh, ninth, sixth
        {"", {4, 7, -1, -1, -1}},      {"m", {3, 7, -1, -1, -1}},     {"7", {4, 7, 10, -1, -1}},
        {"maj7", {4, 7, 11, -1, -1}},  {"m7", {3, 7, 10, -1, -1}},    {"6", {4, 7, -1, -1, 9}},
        {"m6", {3, 7, -1, -1, 9}},     {"9", {4, 7, 10, 14, -1}},     {"m9", {3, 7, 10, 14, -1}},
        {"maj9", {4, 7, 11, 14, -1}},  {"add9", {4, 7, -1, 14, -1}},  {"madd9", {3, 7, -1, 14, -1}},
        {"sus2", {2, 7, -1, -1, -1}},  {"sus4", {5, 7, -1, -1, -1}},  {"7sus4", {5, 7, 10, -1, -1}},
        {"dim", {3, 6, -1, -1, -1}},   {"aug", {4, 8, -1, -1, -1}},
    };
    auto it = kQualities.find(q);
    if (it == kQualities.end()) return false;
    c.third = it->second[0];
    c.fifth = it->second[1];
    c.seventh = it->second[2];
    c.ninth = it->second[3];
    c.sixth = it->second[4];
    return true;
}

// Takes both cases; the callers narrow it to lower case for notes and upper case for chords.
int pitchClass(char letter) {
    static const int kClasses[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (letter >= 'a' && letter <= 'g') return kClasses[letter - 'a'];
    if (letter >= 'A' && letter <= 'G') return kClasses[letter - 'A'];
    return -1;
}

// The semitones above the root of a chord tone, or -1 for none.
int chordTone(const Chord& c, int degree) {
    switch (degree) {
    case 1: return 0;
    case 2: return 2;
    case 3: return c.third;
    case 4: return 5;
    case 5: return c.fifth;
    // A chord without a sixth still answers with the major sixth, 9 semitones.
    case 6: return c.sixth >= 0 ? c.sixth : 9;
    // Without a seventh the root an octave up stands in, so "7" works over a plain triad too.
    case 7: return c.seventh >= 0 ? c.seventh : 12;
    case 8: return 12;
    case 9: return 14;
    }
    return -1;
}

// What the statements so far have said about time and harmony. A tempo or bars of 0 means not
// given yet; beatSeconds divides by the tempo, so callers check it first.
struct Music {
    double tempo = 0;
    unsigned bars = 0, beats = 4;
    std::vector<Chord> chords;
    double chordCycle = 0;  // beats of one pass of the chord line
    double beatSeconds() const { return 60.0 / tempo; }
    // The chord sounding at a beat from the start.
    const Chord& chordAt(double beat) const {
        // The chord line repeats: with two chords of 2 beats the cycle is 4, and beat 7 falls at
        // 3, in the second chord. chordCycle must be the sum of the chords' beats and not 0.
        double at = std::fmod(beat, chordCycle);
        for (const Chord& c : chords) {
            // The margin lets a beat that rounding left just under a chord change take the new
            // chord.
            if (at < c.beats - 1e-9) return c;
            at -= c.beats;
        }
        return chords.back();
    }
};

// Applies statements one by one to a SoundSpec owned by the caller. Order matters, because each
// statement is worked out at once from what stands above it: a sequence becomes plain notes in
// seconds, so a later tempo or chords statement does not touch it.
class Reader {
public:
    explicit Reader(SoundSpec& desc) : m_spec(desc) {}

    void statement(Statement& st) {
        const std::string keyword = st.word("statement");
        if (keyword == "rate") {
            m_spec.rate = (unsigned)st.real("rate", 4000, 48000);
        } else if (keyword == "stereo") {
            m_spec.channels = 2;
        } else if (keyword == "length") {
            m_spec.length = st.real("length", 0.001, kMaxSoundSeconds);
        } else if (keyword == "loop") {
            m_spec.loop = true;
            if (st.accept("lead")) m_spec.lead = st.real("lead", 0, kMaxSoundSeconds);
        } else if (keyword == "peak") {
            m_spec.peakDb = st.real("peak", -60, kMaxPeakDb);
        } else if (keyword == "gain") {
            m_spec.gainDb = st.real("gain", -60, 40);
        } else if (keyword == "seed") {
            m_spec.seed = st.number("seed");
        } else if (keyword == "reverb") {
            m_spec.reverbSize = st.real("room size", 0, 1);
            m_spec.reverbMix = st.real("room mix", 0, 1);
            if (st.accept("damp")) m_spec.reverbDamp = st.real("damping", 0, 1);
        } else if (keyword == "echo") {
            m_spec.echoTime = st.real("echo time", 0.01, 2);
            m_spec.echoFeedback = st.real("echo feedback", 0, 0.9);
            m_spec.echoMix = st.real("echo mix", 0, 1);
        } else if (keyword == "instrument") {
            instrument(st);
        } else if (keyword == "note") {
            note(st);
        } else if (keyword == "tempo") {
            m_music.tempo = st.real("tempo", 20, 300);
        } else if (keyword == "bars") {
            m_music.bars = st.number("bars");
            if (st.accept("beats")) m_music.beats = st.number("beats");
            if (m_music.bars < 1 || m_music.bars > 512 || m_music.beats < 1 || m_music.beats > 16)
                st.fail("1 to 512 bars of 1 to 16 beats");
            if (!m_music.tempo) st.fail("bars need a tempo above them");
            // 8 bars of 4 beats at tempo 120 make 32 beats of 0.5 s, so 16 s. A length statement
            // lower down replaces this value.
            m_spec.length = m_music.bars * m_music.beats * m_music.beatSeconds();
            if (m_spec.length > kMaxSoundSeconds) st.fail("the bars last longer than the longest sound");
        } else if (keyword == "chords") {
            chords(st);
        } else if (keyword == "seq") {
            sequence(st);
        } else {
            st.fail("unknown statement '" + keyword + "'");
        }
        // Words that a branch did not take, such as a value too many, are caught here for all the
        // statements.
        if (!st.done()) st.fail("unexpected '" + st.word("word") + "'");
    }

private:
    // Reads a note name or a frequency in hertz: "a4" and "440" both give 440. Names are tried
    // first, and the limits of 10 and 20000 apply to numbers only.
    double pitch(Statement& st, const char* what) {
        const std::string& w = st.word(what);
        int midi = noteNumber(w);
        if (midi >= 0) return midiFreq(midi);
        char* end = nullptr;
        double hz = std::strtod(w.c_str(), &end);
        // *end rejects trailing letters as in "440hz", and the negated range also rejects NaN.
        if (w.empty() || *end || !(hz >= 10 && hz <= 20000)) st.fail(std::string("bad ") + what + " '" + w + "'");
        return hz;
    }

    // Finds only instruments declared higher up. The index stays good because instruments are
    // appended and not removed.
    std::size_t instrumentIndex(Statement& st) {
        const std::string& name = st.word("instrument name");
        for (std::size_t i = 0; i < m_spec.instruments.size(); ++i)
            if (m_spec.instruments[i].name == name) return i;
        st.fail("no instrument '" + name + "' above");
    }

    void instrument(Statement& st) {
        Instrument in;
        in.name = st.word("instrument name");
        // Lookup takes the first match by name, so a second instrument of the same name could not
        // be reached.
        for (const Instrument& other : m_spec.instruments)
            if (other.name == in.name) st.fail("instrument '" + in.name + "' again");
        if (m_spec.instruments.size() >= kMaxInstruments) st.fail("too many instruments");
        const std::string wave = st.word("wave");
        static const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},   {"triangle", Wave::Triangle},
                                                          {"square", Wave::Square}, {"saw", Wave::Saw},
                                                          {"noise", Wave::Noise}, {"pluck", Wave::Pluck}};
        auto w = kWaves.find(wave);
        if (w == kWaves.end()) st.fail("unknown wave '" + wave + "'");
        in.wave = w->second;
        // Options come in any order, and a repeated one replaces the earlier value. What is not
        // named keeps the default of Instrument.
        while (!st.done()) {
            const std::string option = st.word("option");
            if (option == "attack") in.attack = st.real("attack", 0, 30);
            else if (option == "decay") in.decay = st.real("decay", 0, 30);
            else if (option == "sustain") in.sustain = st.real("sustain", 0, 1);
            else if (option == "release") in.release = st.real("release", 0, 30);
            else if (option == "gain") in.gain = std::pow(10.0, st.real("gain", -60, 24) / 20);
            else if (option == "pan") in.pan = st.real("pan", -1, 1);
            else if (option == "pitch") in.pitch = pitch(st, "pitch");
            else if (option == "bend") {
                in.bend = st.real("bend", -72, 72);
                in.bendTime = st.real("bend time", 0, 30);
            } else if (option == "vibrato") {
                in.vibratoRate = st.real("vibrato rate", 0, 40);
                in.vibratoCents = st.real("vibrato depth", 0, 1200);
            } else if (option == "unison") {
                in.voices = (unsigned)st.real("voices", 1, 8);
                in.detuneCents = st.real("detune", 0, 100);
            } else if (option == "fm") {
                in.fmRatio = st.real("fm ratio", 0, 32);
                in.fmIndex = st.real("fm index", 0, 50);
                in.fmDecay = st.real("fm decay", 0, 30);
            } else if (option == "lowpass" || option == "highpass" || option == "bandpass") {
                // An instrument has one filter, so a second filter option replaces the kind and
                // cutoff of the first.
                in.filter = option == "lowpass" ? FilterKind::Lowpass
                            : option == "highpass" ? FilterKind::Highpass
                                                   : FilterKind::Bandpass;
                in.cutoff = st.real("cutoff", 10, 24000);
                // q has to come before to; after the glide it would be read as an instrument
                // option and refused.
                if (st.accept("q")) in.q = st.real("q", 0.1, 50);
                if (st.accept("to")) {
                    in.cutoffEnd = st.real("cutoff", 10, 24000);
                    in.cutoffTime = st.real("cutoff glide time", 0.001, 30);
                }
            } else if (option == "bright") in.brightness = st.real("brightness", 0, 1);
            else st.fail("unknown instrument option '" + option + "'");
        }
        m_spec.instruments.push_back(in);
    }

    // The one way by which notes enter the recipe, so both limits apply to note statements and
    // sequences alike. The instrument index must already be valid.
    void add(Statement& st, const Note& n) {
        if (m_spec.notes.size() >= kMaxRecipeNotes) st.fail("too many notes");
        // The release counts too: a note from 10 s, held for 2 s with a release of 3 s, ends at 15
        // s.
        if (n.start + n.length + m_spec.instruments[n.instrument].release > kMaxSoundSeconds)
            st.fail("the note lasts past the longest sound");
        m_spec.notes.push_back(n);
    }

    // The words have a fixed order: instrument, pitch, optional glide target, start, length,
    // optional gain. Times are in seconds, so no tempo is needed.
    void note(Statement& st) {
        Note n;
        n.instrument = instrumentIndex(st);
        n.freq = pitch(st, "pitch");
        if (st.accept("to")) n.freqEnd = pitch(st, "pitch");
        if (!st.accept("at")) st.fail("a note needs 'at' and its start");
        n.start = st.real("start", 0, kMaxSoundSeconds);
        if (!st.accept("for")) st.fail("a note needs 'for' and how long it is held");
        n.length = st.real("length", 0, kMaxSoundSeconds);
        // Decibels become a factor: 20 gives 10, and -20 gives 0.1.
        if (st.accept("gain")) n.gain = std::pow(10.0, st.real("gain", -60, 24) / 20);
        add(st, n);
    }

    // A new chords line replaces the one before it and holds for the sequences below; those
    // already read keep their notes.
    void chords(Statement& st) {
        m_music.chords.clear();
        m_music.chordCycle = 0;
        while (!st.done()) {
            std::string w = st.word("chord");
            Chord c;
            // A chord lasts one bar unless it says otherwise. This uses the beats per bar known so
            // far, so a bars line that changes them has to stand above.
            c.beats = m_music.beats;
            std::size_t colon = w.find(':');
            if (colon != std::string::npos) {
                // A Statement of its own gives the number the usual range check and error
                // position: "Am7:2" leaves "Am7" with 2 beats.
                Statement len({w.substr(colon + 1)}, st.where());
                c.beats = len.real("chord length", 0.25, 64);
                w.resize(colon);
            }
            c.root = w.empty() ? -1 : pitchClass(w[0]);
            std::size_t at = 1;
            if (c.root >= 0 && w.size() > 1 && (w[1] == '#' || w[1] == 'b')) {
                // Adding 11 is one semitone down modulo 12: Cb is 0 + 11 = 11, and B# is 12, which
                // wraps to 0.
                c.root = (c.root + (w[1] == '#' ? 1 : 11)) % 12;
                at = 2;
            }
            // The root is tested first, since taking substr(1) of an empty word would throw
            // std::out_of_range. "Bb7" arrives here as root 10 and quality "7".
            if (c.root < 0 || w[0] < 'A' || w[0] > 'G' || !chordQuality(w.substr(at), c))
                st.fail("bad chord '" + w + "'");
            if (m_music.chords.size() >= 256) st.fail("more than 256 chords");
            m_music.chords.push_back(c);
            m_music.chordCycle += c.beats;
        }
        if (m_music.chords.empty()) st.fail("chords need at least one chord");
    }

    // Reads the options, then the tokens, then repeats the tokens until the chosen bars are full.
    // The pattern itself is not kept; just the finished notes go into the recipe.
    void sequence(Statement& st) {
        if (!m_music.tempo || !m_music.bars) st.fail("a sequence needs tempo and bars above it");
        Note base;
        base.instrument = instrumentIndex(st);
        unsigned first = 1, last = m_music.bars;
        double step = 1, hold = 1;
        int octave = 4;
        while (!st.accept("notes")) {
            const std::string option = st.word("sequence option or 'notes'");
            if (option == "bars") {
                const std::string range = st.word("bar range");
                std::size_t dash = range.find('-');
                // Without a dash, npos makes substr take the whole word, and last stays equal to
                // first.
                Statement a({range.substr(0, dash)}, st.where());
                first = (unsigned)a.real("first bar", 1, m_music.bars);
                last = first;
                if (dash != std::string::npos) {
                    Statement b({range.substr(dash + 1)}, st.where());
                    // Using first as the lower limit refuses a backward range such as "6-3".
                    last = (unsigned)b.real("last bar", first, m_music.bars);
                }
            } else if (option == "step") {
                step = st.real("step", 1.0 / 32, 64);
            } else if (option == "octave") {
                octave = (int)st.real("octave", 0, 8);
            } else if (option == "gain") {
                base.gain = std::pow(10.0, st.real("gain", -60, 24) / 20);
            } else if (option == "hold") {
                // Scales how long a note sounds, not when the next one starts: 0.5 leaves gaps and
                // 2 makes notes overlap.
                hold = st.real("hold", 0.05, 4);
            } else {
                st.fail("unknown sequence option '" + option + "'");
            }
        }
        struct Token {
            std::string text;
            double beats;
        };
        // The tokens are collected before any is played, because a list shorter than the bars is
        // gone through more than once.
        std::vector<Token> tokens;
        while (!st.done()) {
            std::string w = st.word("token");
            Token t{w, step};
            std::size_t colon = w.find(':');
            if (colon != std::string::npos) {
                Statement len({w.substr(colon + 1)}, st.where());
                t.beats = len.real("token length", 1.0 / 32, 64);
                t.text.resize(colon);
            }
            tokens.push_back(t);
        }
        if (tokens.empty()) st.fail("a sequence needs notes");
        bool playing = false;
        // A pattern of bar lines alone would never move the beat forward.
        for (const Token& t : tokens) playing |= t.text != "|" && t.text != "." && t.text != "_";
        if (!playing) st.fail("a sequence needs a note to play");

        // Bars count from 1 and last is included: bars 3-4 of 4 beats run from beat 8 to beat 16.
        const double startBeat = (first - 1) * (double)m_music.beats, endBeat = last * (double)m_music.beats;
        const double spb = m_music.beatSeconds();
        double beat = startBeat;
        // The note a "_" lengthens, if any.
        bool tieable = false;
        std::size_t previousIndex = 0;
        std::size_t steps = 0;
        // The margin keeps the rounding error of steps such as 1/3 from adding a sliver of a note
        // at the end.
        for (std::size_t i = 0; beat < endBeat - 1e-9; i = (i + 1) % tokens.size()) {
            // 512 bars of 16 beats in steps of 1/32 would need 262144 steps, so options that are
            // each in range can still meet this limit.
            if (++steps > 100000) st.fail("the sequence takes too many steps to fill its bars");
            const Token& t = tokens[i];
            if (t.text == "|") {
                double inBar = std::fmod(beat - startBeat, (double)m_music.beats);
                // Checked on every pass: "| c4 d4 e4" in bars of 4 beats is fine at first and
                // fails on its repeat, at beat 4. Both margins allow for rounding on either side
                // of the line.
                if (inBar > 1e-6 && inBar < m_music.beats - 1e-6) {
                    char why[96];
                    snprintf(why, sizeof why, "a bar line falls at beat %g of a bar", inBar + 1);
                    st.fail(why);
                }
                // No time passes and tieable is left alone, so a tie works across a bar line.
                continue;
            }
            // The last token is cut to fit: 2 beats starting 1 beat before the end become 1.
            const double len = std::min(t.beats, endBeat - beat);
            if (t.text == "_") {
                // The tie can reach back over a repeat: a leading "_" lengthens the last note of
                // the pass before.
                if (tieable) m_spec.notes[previousIndex].length += len * spb;
            } else if (t.text == ".") {
                tieable = false;
            } else {
                std::vector<double> freqs;
                double gain = base.gain;
                if (t.text == "x" || t.text == "X") {
                    // Hits have a fixed pitch, note 60; the small x has half the gain of X, about
                    // 6 dB less.
                    if (t.text == "x") gain *= 0.5;
                    freqs.push_back(midiFreq(60));
                } else if (t.text == "ch") {
                    chordNotes(st, beat, octave, freqs);
                } else {
                    freqs.push_back(tokenFreq(st, t.text, beat, octave));
                }
                for (double f : freqs) {
                    Note n = base;
                    n.gain = gain;
                    n.freq = f;
                    n.start = beat * spb;
                    n.length = len * spb * hold;
                    add(st, n);
                }
                // A tie lengthens a single note; after a chord it is a rest.
                previousIndex = m_spec.notes.size() - 1;
                tieable = freqs.size() == 1;
            }
            beat += len;
        }
    }

    void chordNotes(Statement& st, double beat, int octave, std::vector<double>& out) {
        if (m_music.chords.empty()) st.fail("'ch' needs chords above it");
        const Chord& c = m_music.chordAt(beat);
        const int base = (octave + 1) * 12;
        // The fields are read directly for 7, 9 and 6, since chordTone would fill in tones the
        // chord does not have.
        for (int degree : {1, 3, 5, 7, 9, 6}) {
            int iv = degree == 7 ? c.seventh : degree == 9 ? c.ninth : degree == 6 ? c.sixth : chordTone(c, degree);
            if (iv < 0) continue;
            // Folds the tones into one octave: G in octave 4 gives 67, 71 and 62, with its fifth
            // below the root.
            out.push_back(midiFreq(base + (c.root + iv) % 12));
        }
    }

    // A note name stands for itself; a digit is a degree of the chord sounding at this beat, moved
    // an octave by each + or -. Over Am in octave 4, "3" is 60 + 9 + 3 = 72 and "5-" is 60 + 9 + 7
    // - 12 = 64.
    double tokenFreq(Statement& st, const std::string& text, double beat, int octave) {
        int midi = noteNumber(text);
        if (midi >= 0) return midiFreq(midi);
        if (text.empty() || text[0] < '1' || text[0] > '9') st.fail("bad token '" + text + "'");
        if (m_music.chords.empty()) st.fail("chord tones need chords above them");
        int shift = 0;
        for (std::size_t k = 1; k < text.size(); ++k) {
            if (text[k] == '+') shift += 12;
            else if (text[k] == '-') shift -= 12;
            else st.fail("bad token '" + text + "'");
        }
        const Chord& c = m_music.chordAt(beat);
        // Not folded as in chordNotes, so a degree above the root stays above it.
        return midiFreq((octave + 1) * 12 + c.root + chordTone(c, text[0] - '0') + shift);
    }

    SoundSpec& m_spec;
    Music m_music;
};

} // namespace

// The MIDI number of a lower-case note name, or -1 for anything else, on which the callers try
// another reading. "c4" is 60, "a4" is 69 and "c-1" is 0.
int noteNumber(const std::string& word) {
    if (word.size() < 2 || word.size() > 4) return -1;
    int pc = word[0] >= 'a' && word[0] <= 'g' ? pitchClass(word[0]) : -1;
    if (pc < 0) return -1;
    std::size_t at = 1;
    // pc may leave 0-11 here and so carries into the next octave: "b#4" is 72 and "cb4" is 59. A b
    // is a flat only if more follows it: "bb3" is 58.
    if (word[1] == '#') pc += 1, at = 2;
    else if (word[1] == 'b' && word.size() > 2) pc -= 1, at = 2;
    if (at >= word.size()) return -1;
    int octave = 0;
    bool negative = word[at] == '-';
    if (negative) ++at;
    // Exactly one digit must remain, so "c10" fails.
    if (at + 1 != word.size() || word[at] < '0' || word[at] > '9') return -1;
    octave = (word[at] - '0') * (negative ? -1 : 1);
    int midi = (octave + 1) * 12 + pc;
    // "g9" is 127, the highest; "g#9" would be 128 and gives -1.
    return midi >= 0 && midi <= 127 ? midi : -1;
}

SoundSpec parseSoundRecipe(const std::string& text, const std::string& sourceName) {
    SoundSpec desc;
    Reader reader(desc);
    forEachStatement(text, sourceName, [&](Statement& st) { reader.statement(st); });
    // These checks wait until the whole text is read, because loop may stand above the length or
    // bars it needs.
    if (desc.notes.empty()) throw std::runtime_error(sourceName + ": the recipe plays no note");
    if (desc.loop && !(desc.length > 0)) throw std::runtime_error(sourceName + ": a loop needs a length or bars");
    if (desc.lead > 0 && (!desc.loop || desc.lead >= desc.length))
        throw std::runtime_error(sourceName + ": a lead belongs to a loop and must be shorter than it");
    return desc;
}

// The path doubles as the source name in error messages.
SoundSpec loadSoundRecipe(const std::string& path) { return parseSoundRecipe(readTextFile(path), path); }

} // namespace qtools
