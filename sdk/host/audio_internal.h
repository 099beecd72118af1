// Links between the sound services (AI, AX, MIX) and the host's sound output. Host-only.
#pragma once
#include "sdk/types.h"

namespace sdkhost::internal {

// ---- The output (audio_out.cpp) -----------------------------------------------------------

// Opens the sinks chosen by the configuration: the WAV file when audioDumpFile is set, and the
// sound card when the clock is real and one can be opened. Called by AIInit.
void audioOpen();
// Closes the sound card and completes the WAV file. Called at shutdown; AIInit opens again.
void audioClose();
// One retrace has passed: when no sound card pulls the sound, runs the blocks that fall in
// that time (32000 pairs a second, the remainder carried to the next retrace).
void audioRetrace(long nanoseconds);
// True when a sound card pulls the sound in real time.
bool audioRealTime();
// From now on the messages of the sound library SDL plays through (ALSA's, which it would print
// to standard error) go to the game's log (OSReport). Done as the sound card is opened.
void soundLibraryMessagesToLog();

// ---- AI (ai.cpp) --------------------------------------------------------------------------

// Runs one block: the DMA callback, then the programmed block copied into out (96 pairs).
void aiRunBlock(s16* out);

// ---- MIX to AX (mix.cpp) ------------------------------------------------------------------

// A voice's gains over the next block: from start to end, glided linearly. Answers false when
// MIX has no channel for the voice. Each call moves the voice's start on to its end.
struct VoiceGains {
    float startLeft, startRight, endLeft, endRight;
};
bool mixTakeVoiceGains(u32 voiceIndex, VoiceGains* gains);

// ---- The arenas (arena.cpp) ---------------------------------------------------------------

// The bytes [paddr, paddr + size) of the arenas, or null when they reach outside.
u8* arenaBytes(u32 paddr, u32 size);

} // namespace sdkhost::internal
