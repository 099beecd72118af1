// A small synthesiser for the disc's sound effects, music and movie jingles.
//
// A sound is a set of notes, each played by an instrument: an oscillator (sine, triangle,
// square, saw, noise, a plucked string), optionally phase-modulated by a second sine (bells,
// keys, mallets) and spread over detuned voices, shaped by an envelope (a smooth attack, an
// exponential decay to the sustain level, a release that ends at exactly zero) and filtered (a
// state-variable low-, high- or band-pass whose cutoff may glide). The mix may pass through an
// echo and a room reverb, always through a DC blocker, and is scaled to a peak level or by a
// gain. A looping sound is rendered around a circle: what rings past its end (releases, echoes,
// the room) is heard at its start, so that the end flows into the start without a seam.
//
// Everything is computed in double precision from the recipe alone (noise from a seeded
// generator per note), so the same recipe always gives the same samples.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qtools/wav.h"

namespace qtools {

enum class Wave { Sine, Triangle, Square, Saw, Noise, Pluck };
enum class FilterKind { None, Lowpass, Highpass, Bandpass };

struct Instrument {
    std::string name;
    Wave wave = Wave::Sine;
    // Envelope, in seconds and a level of 0..1.
    double attack = 0.005, decay = 0.1, sustain = 1.0, release = 0.05;
    double gain = 1.0;  // linear
    double pan = 0.0;   // -1 left .. 1 right (stereo sounds only)
    double pitch = 0.0;  // Hz: a fixed pitch whatever the note (drums); 0: the note's
    double bend = 0.0, bendTime = 0.0;  // the pitch glides by bend semitones over bendTime seconds
    double vibratoRate = 0.0, vibratoCents = 0.0;
    unsigned voices = 1;       // unison voices, spread evenly over +-detune cents
    double detuneCents = 0.0;
    double fmRatio = 0.0, fmIndex = 0.0, fmDecay = 0.0;  // modulator at ratio x pitch; index falls by e every fmDecay s (0: steady)
    FilterKind filter = FilterKind::None;
    double cutoff = 0.0, cutoffEnd = 0.0, cutoffTime = 0.0;  // Hz; the cutoff glides to cutoffEnd (if set) over cutoffTime
    double q = 0.707;
    double brightness = 0.5;  // plucked string: 0 dull .. 1 bright
};

struct Note {
    std::size_t instrument = 0;  // index into the sound's instruments
    double start = 0.0;          // seconds
    double length = 0.0;         // seconds held before the release
    double freq = 440.0;         // Hz
    double freqEnd = 0.0;        // Hz at the end of the held length; 0: no glide
    double gain = 1.0;           // linear
};

struct SoundSpec {
    unsigned rate = 32000;
    unsigned channels = 1;
    double length = 0.0;  // seconds; 0: until the last note, echo and room have died away
    bool loop = false;    // length is then required
    double lead = 0.0;    // a loop's file starts this long before time 0 (its end comes first)
    std::optional<double> peakDb;  // scale the mix so its highest peak is here (dBFS)
    double gainDb = 0.0;           // otherwise scale by this
    double reverbSize = 0.0, reverbMix = 0.0, reverbDamp = 0.5;
    double echoTime = 0.0, echoFeedback = 0.0, echoMix = 0.0;
    std::uint32_t seed = 1;
    std::vector<Instrument> instruments;
    std::vector<Note> notes;
};

// The highest level a rendered sound may reach (dBFS): below full scale with room for the
// encoders' own small overshoot.
constexpr double kMaxPeakDb = -0.5;

// The mix before conversion: one vector per channel, full scale at 1.0.
std::vector<std::vector<double>> renderSoundFloat(const SoundSpec& desc);

// The sound as 16-bit samples. Throws std::runtime_error when the mix would peak above
// kMaxPeakDb (lower its gain), and std::invalid_argument for a desc it cannot render (no
// length for a loop, a note with an unknown instrument, a sound longer than kMaxSoundSeconds).
Pcm16 renderSound(const SoundSpec& desc);

constexpr double kMaxSoundSeconds = 120.0;

// How many oscillator samples rendering takes (notes x voices x their sounding length), to
// keep untrusted recipes cheap.
double renderCost(const SoundSpec& desc);

// The seconds the sound lasts as rendered.
double soundLength(const SoundSpec& desc);

} // namespace qtools
