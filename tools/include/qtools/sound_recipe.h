// Sound recipes: the text the disc's sound effects, music and movie jingles are made from, read
// into the synthesiser's terms (synth.h).
//
// One statement a line; words are separated by blanks; "#" at the start of a word starts a
// comment. Times are in seconds, levels in dB, pitches a note name (c4 is middle C, f#3, bb5) or
// a number of Hz. The sound:
//
//     rate HZ                   samples a second, 4000 to 48000 (default 32000)
//     stereo                    two channels (default one)
//     length S                  how long it is (default: until everything has died away)
//     loop [lead S]             a loop: what rings past its end sounds at its start; the
//                               file starts S seconds before time 0 (default 0), so that its
//                               seam can lie between notes
//     peak DB                   scale the whole so its highest peak is at DB dBFS
//     gain DB                   or scale it by DB (default 0); it must stay under -0.5 dBFS
//     seed N                    where the noise starts (default 1)
//     reverb SIZE MIX [damp D]  a room, each 0 to 1
//     echo S FEEDBACK MIX       a repeat after S seconds
//
// Instruments, named for the notes that use them:
//
//     instrument NAME WAVE [option...]
//         WAVE: sine, triangle, square, saw, noise or pluck (a plucked string). Options:
//         attack S, decay S, sustain LEVEL (0 to 1), release S   the envelope
//         gain DB, pan P (-1 left to 1 right)
//         pitch PITCH               always this pitch, whatever the note (drums)
//         bend SEMITONES S          the pitch glides by so much over S
//         vibrato HZ CENTS
//         unison N CENTS            N voices spread over +-CENTS
//         fm RATIO INDEX DECAY      modulated by a sine at RATIO x the pitch, of depth INDEX,
//                                   falling by e every DECAY s (0: steady)
//         lowpass|highpass|bandpass HZ [q Q] [to HZ S]   a filter; its cutoff may glide
//         bright B                  a plucked string's brightness, 0 to 1
//
// Notes, one by one:
//
//     note NAME PITCH [to PITCH] at S for S [gain DB]
//         held for the time given (then released), gliding to the second pitch if given.
//
// Or in bars, for music:
//
//     tempo BPM                 beats a minute
//     bars N [beats B]          the length: N bars of B beats (default 4)
//     chords CHORD[:BEATS]...   the harmony, a chord a bar unless beats are given; repeated to
//                               fill the bars. CHORD: a root (C, F#, Bb) and one of "" m 7 maj7
//                               m7 6 m6 9 m9 maj9 add9 madd9 sus2 sus4 7sus4 dim aug
//     seq NAME [bars A-B] [step BEATS] [octave N] [gain DB] [hold F] notes TOKEN...
//         Plays the tokens from the start of bar A, one a step (default 1 beat), repeating
//         them to the end of bar B (default: every bar). A token is a note name; a chord tone
//         1 3 5 7 9 (or 2 4 6 8) of the chord sounding then, its root in octave N (default 4),
//         "+" or "-" after it an octave up or down; "ch", the whole chord close in octave N; "x"
//         or "X" (accented), a hit at the instrument's pitch; "." a rest; "_" holding the note
//         before. ":BEATS" after a token gives its own length; "|" checks that a bar starts
//         there. Each note is held for F (default 1) of its length, then released.
#pragma once
#include <string>

#include "qtools/synth.h"

namespace qtools {

// Throws std::runtime_error with "name:line: message" for a mistake.
SoundSpec parseSoundRecipe(const std::string& text, const std::string& sourceName);
SoundSpec loadSoundRecipe(const std::string& path);

// The MIDI number of a note name (c4 = 60), or -1 when the word is not one.
int noteNumber(const std::string& word);

// Upper bounds that keep any recipe quick to read and to render.
constexpr std::size_t kMaxRecipeNotes = 20000;
constexpr std::size_t kMaxInstruments = 64;

} // namespace qtools
