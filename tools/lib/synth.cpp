// The synthesiser. See synth.h.
#include "qtools/synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qtools {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A small generator for noise: the same seed always gives the same values.
class Noise {
public:
    // The multiply and add spread nearby seeds over all 64 bits, so seeds that differ by one do
    // not start from similar states.
    explicit Noise(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
        // A zero state would stay zero under the shifts and xors below, and next() would then
        // return -1 for good.
        if (!m_state) m_state = 1;
    }
    // Uniform in [-1, 1).
    double next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        // The top 53 bits fit a double exactly. Divided by 2^52 they give [0, 2), and taking 1
        // away centres that on zero.
        return (double)(m_state >> 11) / (double)(1ull << 52) - 1.0;
    }

private:
    std::uint64_t m_state;
};

// The correction that takes the step out of a saw or square wave near its jump.
double polyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

// floor keeps this right for negative phases too: -0.25 becomes 0.75. Phase modulation in
// renderNote can push the phase below zero.
double wrap01(double x) { return x - std::floor(x); }

// The envelope at t seconds of a note held for `held` seconds.
double envelope(const Instrument& in, double t, double held) {
    // The level while the note is held: a half cosine from 0 to 1 over the attack, then an
    // exponential fall towards sustain. After `decay` seconds about 2% of the distance is left
    // (e^-4). With no attack the first test fails at once, so nothing divides by zero.
    auto sounding = [&](double u) {
        if (u < in.attack) return 0.5 - 0.5 * std::cos(kPi * u / in.attack);
        u -= in.attack;
        if (in.decay <= 0) return in.sustain;
        return in.sustain + (1.0 - in.sustain) * std::exp(-4.0 * u / in.decay);
    };
    if (t < held) return sounding(t);
    if (in.release <= 0) return 0;
    double u = t - held;
    if (u >= in.release) return 0;
    // The release starts from the level reached when the note ended, so a note let go in
    // mid-attack does not jump: attack 0.1 and held 0.05 start it at 0.5. The exponential alone
    // would leave 0.7% at the end; the linear factor brings it to exactly zero.
    return sounding(held) * std::exp(-5.0 * u / in.release) * (1.0 - u / in.release);
}

// A state-variable filter (trapezoidal integration): stable at every cutoff below Nyquist.
class Filter {
public:
    // The floor on q keeps the damping m_k at 10 or less and avoids a division by zero.
    Filter(FilterKind kind, double q) : m_kind(kind), m_k(1.0 / std::max(q, 0.1)) {}
    // Must run before process(), since the coefficients start at zero. It leaves the two
    // integrator states alone, so the cutoff can move in the middle of a note without a restart.
    void setCutoff(double hz, double rate) {
        // tan() below grows without bound as hz nears half the rate, so the cutoff stops at 0.45
        // of it: 21600 Hz at a rate of 48000.
        hz = std::clamp(hz, 10.0, rate * 0.45);
        double g = std::tan(kPi * hz / rate);
        m_a1 = 1.0 / (1.0 + g * (g + m_k));
        m_a2 = g * m_a1;
        m_a3 = g * m_a2;
    }
    double process(double v0) {
        double v3 = v0 - m_ic2;
        double v1 = m_a1 * m_ic1 + m_a2 * v3;
        double v2 = m_ic2 + m_a2 * m_ic1 + m_a3 * v3;
        // Both states step by the trapezoidal rule, from the v1 and v2 solved for this very
        // sample, so they must be updated after both are known.
        m_ic1 = 2 * v1 - m_ic1;
        m_ic2 = 2 * v2 - m_ic2;
        switch (m_kind) {
        case FilterKind::Lowpass: return v2;
        case FilterKind::Highpass: return v0 - m_k * v1 - v2;
        case FilterKind::Bandpass: return v1 * m_k;  // unity gain at the centre
        case FilterKind::None: break;
        }
        return v0;
    }

private:
    FilterKind m_kind;
    double m_k;
    double m_a1 = 0, m_a2 = 0, m_a3 = 0, m_ic1 = 0, m_ic2 = 0;
};

// A plucked string: a delay line of one period filled with noise, averaged as it circulates
// (the average delays by half a sample; an all-pass supplies the period's fraction).
class String {
public:
    String(double freq, double rate, double brightness, Noise& noise) {
        // Frequencies under 20 Hz count as 20, which bounds the line's length. The lower limit of
        // 3 leaves at least two samples in the line, so next() averages two different ones.
        double period = std::clamp(rate / std::max(freq, 20.0), 3.0, rate / 20.0) - 0.5;
        std::size_t length = (std::size_t)period;
        double frac = period - (double)length;
        // A small fraction would bring the all-pass coefficient close to 1, where it rings for
        // long. Borrowing a whole sample avoids that: 99.05 becomes length 98 and fraction 1.05,
        // and m_c about -0.02 instead of 0.9.
        if (frac < 0.1) {
            frac += 1.0;
            --length;
        }
        m_c = (1.0 - frac) / (1.0 + frac);
        m_line.resize(length);
        // Duller strings start from smoother noise.
        double smooth = std::clamp(1.0 - brightness, 0.0, 0.95), last = 0, mean = 0;
        for (double& v : m_line) {
            // A one-pole low-pass over the noise: brightness 1 leaves it raw, brightness 0 smooths
            // at the cap of 0.95. The values come from the note's shared generator, so each
            // voice's string gets different noise and the order of construction affects the
            // result.
            last = smooth * last + (1 - smooth) * noise.next();
            v = last;
            mean += v;
        }
        mean /= (double)m_line.size();
        // The averaging in next() passes a constant offset almost undamped, so an offset left in
        // the line would outlast the tone.
        for (double& v : m_line) v -= mean;
        // The loss per pass lies between 0.996 and 0.9995, below 1 so that the string dies away;
        // brighter strings ring longer.
        m_decay = 0.996 + 0.0035 * std::clamp(brightness, 0.0, 1.0);
    }
    double next() {
        const std::size_t n = m_line.size();
        double out = m_line[m_pos];
        double x = m_decay * 0.5 * (out + m_line[(m_pos + 1) % n]);
        double y = m_c * x + m_x1 - m_c * m_y1;
        m_x1 = x;
        m_y1 = y;
        m_line[m_pos] = y;
        m_pos = (m_pos + 1) % n;
        return out;
    }

private:
    std::vector<double> m_line;
    std::size_t m_pos = 0;
    double m_c = 0, m_x1 = 0, m_y1 = 0, m_decay = 0.998;
};

// Indexes the instruments unchecked, so callers must have compared n.instrument with their number
// first.
double noteEnd(const SoundSpec& desc, const Note& n) {
    return n.start + n.length + desc.instruments[n.instrument].release;
}

// Renders one note into its own buffer (mono), envelope and gain applied.
std::vector<double> renderNote(const SoundSpec& desc, const Note& note, std::uint64_t seed) {
    const Instrument& in = desc.instruments[note.instrument];
    const double rate = desc.rate;
    const double held = note.length;
    const std::size_t count = (std::size_t)std::ceil((held + in.release) * rate);
    std::vector<double> out(count, 0.0);
    const unsigned voices = std::max(1u, in.voices);
    // An instrument with a pitch of its own ignores the note's frequency and, on the next line,
    // its glide as well.
    const double baseFreq = in.pitch > 0 ? in.pitch : note.freq;
    const double glideEnd = in.pitch > 0 ? 0 : note.freqEnd;
    Noise noise(seed);
    const bool gliding = in.filter != FilterKind::None && in.cutoffEnd > 0 && in.cutoffTime > 0;

    for (unsigned v = 0; v < voices; ++v) {
        // Voices are spread evenly from -detuneCents to +detuneCents: three voices at 10 cents
        // give -10, 0 and 10. A single voice stays in tune. Their starting phases are spread too,
        // so they do not begin in step.
        double spread = voices > 1 ? ((double)v / (voices - 1) * 2.0 - 1.0) * in.detuneCents : 0.0;
        double detune = std::pow(2.0, spread / 1200.0);
        double phase = voices > 1 ? (double)v / voices : 0.0, modPhase = 0.0;
        // Holds one string for Pluck and none otherwise, as String has no default constructor.
        std::vector<String> strings;
        if (in.wave == Wave::Pluck) strings.emplace_back(baseFreq * detune, rate, in.brightness, noise);
        Filter filter(in.filter, in.q);
        if (in.filter != FilterKind::None) filter.setCutoff(in.cutoff, rate);
        for (std::size_t i = 0; i < count; ++i) {
            const double t = (double)i / rate;
            // The glide, bend and vibrato multiply the frequency as ratios, so equal times give
            // equal musical intervals: a glide from 200 to 800 Hz passes 400 half way. They act
            // through the phase, which Noise and Pluck do not read; a string keeps the pitch it
            // was built with.
            double f = baseFreq * detune;
            if (glideEnd > 0 && held > 0) f *= std::pow(glideEnd / baseFreq, std::min(t / held, 1.0));
            if (in.bend != 0) f *= std::pow(2.0, in.bend / 12.0 * (in.bendTime > 0 ? std::min(t / in.bendTime, 1.0) : 1.0));
            if (in.vibratoRate > 0) f *= std::pow(2.0, in.vibratoCents / 1200.0 * std::sin(2 * kPi * in.vibratoRate * t));
            // Half a cycle per sample is the highest frequency the rate can hold.
            const double dt = std::min(f / rate, 0.5);
            double pm = 0;
            if (in.fmRatio > 0 && in.fmIndex > 0) {
                double index = in.fmIndex * (in.fmDecay > 0 ? std::exp(-t / in.fmDecay) : 1.0);
                // The index is in radians and the phase in cycles, hence the division by 2 pi.
                pm = index * std::sin(2 * kPi * modPhase) / (2 * kPi);
                modPhase = wrap01(modPhase + dt * in.fmRatio);
            }
            const double p = wrap01(phase + pm);
            double s = 0;
            switch (in.wave) {
            case Wave::Sine: s = std::sin(2 * kPi * p); break;
            // The quarter-cycle shift makes the triangle start at 0 and rise, like the sine: p = 0
            // gives 0, p = 0.25 gives 1, p = 0.75 gives -1.
            case Wave::Triangle: s = 1.0 - 4.0 * std::fabs(wrap01(p + 0.25) - 0.5); break;
            case Wave::Saw: {
                // Half a cycle of shift puts the jump at p = 0.5, so an unmodulated wave with
                // phase 0 starts at zero rather than on its edge.
                double q = wrap01(p + 0.5);
                s = 2.0 * q - 1.0 - polyBlep(q, dt);
                break;
            }
            case Wave::Square:
                // Two jumps need correcting: the upward one at p = 0 and the downward one at p =
                // 0.5, the latter with the opposite sign.
                s = (p < 0.5 ? 1.0 : -1.0) + polyBlep(p, dt) - polyBlep(wrap01(p + 0.5), dt);
                break;
            case Wave::Noise: s = noise.next(); break;
            case Wave::Pluck: s = strings[0].next(); break;
            }
            phase = wrap01(phase + dt);
            if (in.filter != FilterKind::None) {
                // The sweep recomputes the cutoff only on every 16th sample, since pow() and tan()
                // are costly. It moves by ratio and rests at cutoffEnd once cutoffTime is over.
                if (gliding && (i & 15) == 0)
                    filter.setCutoff(in.cutoff * std::pow(in.cutoffEnd / in.cutoff, std::min(t / in.cutoffTime, 1.0)), rate);
                s = filter.process(s);
            }
            out[i] += s;
        }
    }
    // Detuned voices add up roughly by power, so dividing by the square root of their number keeps
    // the loudness about even: four voices are halved.
    const double level = in.gain * note.gain / std::sqrt((double)voices);
    for (std::size_t i = 0; i < count; ++i) out[i] *= level * envelope(in, (double)i / rate, held);
    return out;
}

// Feedback echo on one channel.
void echo(std::vector<double>& x, std::size_t delay, double feedback, double mix) {
    // A delay of zero samples would make the modulo below divide by zero.
    if (!delay) return;
    std::vector<double> line(delay, 0.0);
    std::size_t pos = 0;
    for (double& s : x) {
        double d = line[pos];
        line[pos] = s + feedback * d;
        pos = (pos + 1) % delay;
        s += mix * d;
    }
}

// A room: eight damped combs in parallel, then four all-passes in series, per channel.
class Reverb {
public:
    // The lengths are samples at 44100 Hz, scaled to the rate; the added 1 keeps every line from
    // being empty. `spread` lengthens all of them, so two rooms fed the same signal ring
    // differently. The feedback stays between 0.7 and 0.98, so the ringing dies.
    Reverb(double rate, double size, double damp, unsigned spread) {
        static const unsigned kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static const unsigned kAllpasses[4] = {556, 441, 341, 225};
        const double scale = rate / 44100.0;
        for (unsigned c : kCombs) m_combs.push_back({std::vector<double>((std::size_t)((c + spread) * scale) + 1, 0.0)});
        for (unsigned a : kAllpasses)
            m_allpasses.push_back({std::vector<double>((std::size_t)((a + spread) * scale) + 1, 0.0)});
        m_feedback = 0.7 + 0.28 * std::clamp(size, 0.0, 1.0);
        m_damp = 0.4 * std::clamp(damp, 0.0, 1.0);
    }
    double process(double in) {
        double out = 0;
        for (Comb& c : m_combs) {
            double y = c.line[c.pos];
            // A low-pass inside the feedback loop: highs lose more than lows on each pass, as set
            // by m_damp.
            c.store = y * (1 - m_damp) + c.store * m_damp;
            c.line[c.pos] = in + c.store * m_feedback;
            c.pos = (c.pos + 1) % c.line.size();
            out += y;
        }
        for (Allpass& a : m_allpasses) {
            double b = a.line[a.pos];
            double y = b - out;
            a.line[a.pos] = out + b * 0.5;
            a.pos = (a.pos + 1) % a.line.size();
            out = y;
        }
        return out;
    }
    // Seconds for the room to fall by 60 dB.
    static double decayTime(double size) {
        // Repeats the constructor's feedback formula and must change with it. The longest comb
        // with the spread is 1640 samples, about 37 ms, and each pass multiplies by g: size 0
        // gives about 0.82 s, size 1 about 12.8 s. The damping is not counted.
        double g = 0.7 + 0.28 * std::clamp(size, 0.0, 1.0);
        return 3.0 * (1617.0 + 23.0) / 44100.0 / -std::log10(g) + 0.1;
    }

private:
    struct Comb {
        std::vector<double> line;
        std::size_t pos = 0;
        double store = 0;
    };
    struct Allpass {
        std::vector<double> line;
        std::size_t pos = 0;
    };
    std::vector<Comb> m_combs;
    std::vector<Allpass> m_allpasses;
    double m_feedback = 0.84, m_damp = 0.2;
};

double tailSeconds(const SoundSpec& desc) {
    double tail = 0;
    if (desc.echoTime > 0 && desc.echoMix > 0) {
        double fb = std::clamp(desc.echoFeedback, 0.0, 0.95);
        // Counts the repeats until the feedback has fallen to 0.001, plus the first one, at the
        // second channel's longer delay. An echo time of 0.3 with feedback 0.5 gives 0.339 *
        // 10.97, about 3.7 s.
        tail += desc.echoTime * 1.13 * (fb > 0.001 ? std::log(0.001) / std::log(fb) + 1 : 1);
    }
    // The room is cut once it has fallen by 40 dB, well under the sound it follows.
    if (desc.reverbMix > 0) tail += 2.0 / 3.0 * Reverb::decayTime(desc.reverbSize);
    return tail;
}

// Echo, room and DC blocker over the whole of each channel, in place.
void postProcess(const SoundSpec& desc, std::vector<std::vector<double>>& mix) {
    if (desc.echoTime > 0 && desc.echoMix > 0) {
        for (std::size_t c = 0; c < mix.size(); ++c) {
            std::size_t delay = (std::size_t)(desc.echoTime * (c ? 1.13 : 1.0) * desc.rate);
            echo(mix[c], delay, std::clamp(desc.echoFeedback, 0.0, 0.95), desc.echoMix);
        }
    }
    if (desc.reverbMix > 0) {
        const std::size_t n = mix[0].size();
        // The room's input is mixed down before any channel is changed, so the first channel's
        // reverb does not leak into the second's. Both rooms hear this same mono signal and differ
        // only in their spread.
        std::vector<double> in(n, 0.0);
        for (const auto& ch : mix)
            for (std::size_t i = 0; i < n; ++i) in[i] += ch[i] / (double)mix.size();
        for (std::size_t c = 0; c < mix.size(); ++c) {
            Reverb room(desc.rate, desc.reverbSize, desc.reverbDamp, c ? 23 : 0);
            for (std::size_t i = 0; i < n; ++i) mix[c][i] += desc.reverbMix * 0.05 * room.process(in[i]);
        }
    }
    // The pole for a corner near 10 Hz, about 0.9986 at a rate of 44100.
    const double r = 1.0 - 2 * kPi * 10.0 / desc.rate;
    for (auto& ch : mix) {
        double x1 = 0, y1 = 0;
        for (double& s : ch) {
            double y = s - x1 + r * y1;
            x1 = s;
            y1 = y;
            s = y;
        }
    }
}

// The negated comparisons also reject NaN, which would pass a plain "less than" test.
void checkSpec(const SoundSpec& desc) {
    if (desc.rate < 4000 || desc.rate > 48000) throw std::invalid_argument("the rate must be 4000 to 48000");
    if (desc.channels < 1 || desc.channels > 2) throw std::invalid_argument("a sound is mono or stereo");
    if (desc.loop && !(desc.length > 0)) throw std::invalid_argument("a loop needs a length");
    // The small margin lets a sound with length 0 and lead 0 through. It also admits a lead equal
    // to the length, which renderSoundFloat reduces to 0.
    if (!(desc.lead >= 0) || desc.lead >= desc.length + 1e-9) throw std::invalid_argument("a loop's lead must lie inside it");
    if (desc.length > kMaxSoundSeconds) throw std::invalid_argument("the sound is too long");
    for (const Note& n : desc.notes) {
        if (n.instrument >= desc.instruments.size()) throw std::invalid_argument("a note has no instrument");
        if (!(n.start >= 0) || !(n.length >= 0) || !(n.freq > 0) || noteEnd(desc, n) > kMaxSoundSeconds)
            throw std::invalid_argument("a note lies outside the sound or has no pitch");
    }
}

} // namespace

// A given length wins; otherwise the last note's end plus the echo and room tail counts, capped at
// kMaxSoundSeconds. Notes without a valid instrument are skipped, since this can be called on a
// spec that checkSpec has not seen.
double soundLength(const SoundSpec& desc) {
    if (desc.length > 0) return desc.length;
    double end = 0;
    for (const Note& n : desc.notes)
        if (n.instrument < desc.instruments.size()) end = std::max(end, noteEnd(desc, n));
    return std::min(end + tailSeconds(desc), kMaxSoundSeconds);
}

// The cost is a number of samples: those of every voice of every note, plus the finished channels.
// A loop counts the latter twice because its effects run over two turns.
double renderCost(const SoundSpec& desc) {
    double cost = 0;
    for (const Note& n : desc.notes) {
        if (n.instrument >= desc.instruments.size()) continue;
        const Instrument& in = desc.instruments[n.instrument];
        cost += (n.length + in.release) * desc.rate * std::max(1u, in.voices);
    }
    return cost + soundLength(desc) * desc.rate * desc.channels * (desc.loop ? 2 : 1);
}

std::vector<std::vector<double>> renderSoundFloat(const SoundSpec& desc) {
    checkSpec(desc);
    const double seconds = soundLength(desc);
    // At least one sample, so that the modulo by n and mix[0] below are valid.
    const std::size_t n = std::max<std::size_t>(1, (std::size_t)std::llround(seconds * desc.rate));
    std::vector<std::vector<double>> mix(desc.channels, std::vector<double>(n, 0.0));

    for (std::size_t k = 0; k < desc.notes.size(); ++k) {
        const Note& note = desc.notes[k];
        const Instrument& in = desc.instruments[note.instrument];
        // The note's index goes into its seed: equal notes get different noise, while the same
        // spec always renders the same. Inserting a note changes the noise of those after it.
        std::vector<double> voice = renderNote(desc, note, (std::uint64_t)desc.seed * 1000003u + k * 7919u + 1);
        const std::size_t at = (std::size_t)std::llround(note.start * desc.rate);
        // Equal-power panning: the centre gives both channels a gain of 1, hard left gives 1.41
        // and 0. Mono ignores the pan.
        const double angle = (std::clamp(in.pan, -1.0, 1.0) + 1.0) * kPi / 4;
        for (unsigned c = 0; c < desc.channels; ++c) {
            const double g = desc.channels == 1 ? 1.0 : (c == 0 ? std::cos(angle) : std::sin(angle)) * std::sqrt(2.0);
            for (std::size_t i = 0; i < voice.size(); ++i) {
                std::size_t j = at + i;
                // In a loop, whatever runs past the end wraps round to the start, several times if
                // need be; otherwise it is cut off.
                if (desc.loop) j %= n;
                else if (j >= n) break;
                mix[c][j] += g * voice[i];
            }
        }
    }

    if (desc.loop) {
        // Two turns of the circle through the echo and the room: the second starts with what
        // the first left ringing, as every turn after it will.
        for (auto& ch : mix) ch.insert(ch.end(), ch.begin(), ch.end());
        postProcess(desc, mix);
        for (auto& ch : mix) ch.erase(ch.begin(), ch.begin() + (std::ptrdiff_t)n);
        // Where the circle is cut open: a lead puts the seam between beats, away from the
        // notes' attacks, which the encoder renders least faithfully at a file's edges.
        const std::size_t lead = (std::size_t)std::llround(desc.lead * desc.rate) % n;
        // Moves sample 0 to index `lead`: with n = 1000 and a lead of 100, old sample 900 comes
        // first. A lead of 0 changes nothing.
        for (auto& ch : mix) std::rotate(ch.begin(), ch.begin() + (std::ptrdiff_t)(n - lead), ch.end());
    } else {
        postProcess(desc, mix);
        // The last few milliseconds fade, so a sound cut at its length still ends at zero.
        const std::size_t fade = std::min<std::size_t>(n, desc.rate / 200);
        for (auto& ch : mix)
            for (std::size_t i = 0; i < fade; ++i) ch[n - 1 - i] *= (double)i / (double)fade;
    }

    double peak = 0;
    for (const auto& ch : mix)
        for (double s : ch) peak = std::max(peak, std::fabs(s));
    // A wanted peak replaces gainDb altogether. It is measured after the effects and the fade, and
    // silence is left alone rather than divided by zero.
    const double scale = desc.peakDb ? (peak > 0 ? std::pow(10.0, *desc.peakDb / 20) / peak : 1.0)
                                     : std::pow(10.0, desc.gainDb / 20);
    for (auto& ch : mix)
        for (double& s : ch) s *= scale;
    return mix;
}

Pcm16 renderSound(const SoundSpec& desc) {
    std::vector<std::vector<double>> mix = renderSoundFloat(desc);
    double peak = 0;
    for (const auto& ch : mix)
        for (double s : ch) peak = std::max(peak, std::fabs(s));
    // Too loud a sound is refused rather than clipped, even when its level came from peakDb.
    if (peak > std::pow(10.0, kMaxPeakDb / 20)) {
        char why[128];
        snprintf(why, sizeof why, "the sound peaks at %.1f dBFS, above %.1f: lower its gain", 20 * std::log10(peak),
                 kMaxPeakDb);
        throw std::runtime_error(why);
    }
    Pcm16 out;
    out.channels = desc.channels;
    out.rate = desc.rate;
    const std::size_t n = mix[0].size();
    out.samples.resize(n * desc.channels);
    // Channels are interleaved: stereo frame 2 lands in samples 4 and 5. Full scale is 32767 both
    // ways, so -32768 is not produced.
    for (std::size_t i = 0; i < n; ++i)
        for (unsigned c = 0; c < desc.channels; ++c)
            out.samples[i * desc.channels + c] = (std::int16_t)std::lround(std::clamp(mix[c][i], -1.0, 1.0) * 32767.0);
    return out;
}

} // namespace qtools
