// Short sound effects: loaded sounds known by a small integer id, played on 24 channel slots
// over the audio device's channels 0-23. Slots 19-23 are kept for high-priority requests; a
// high-priority request may also stop a normal sound to take its slot. Music does not pass
// through here (see lAudioStream).
#pragma once
#include "tarko/audio/lsound.h"
#include "tarko/containers/larray.h"
#include "tarko/containers/lstring.h"

namespace Tarko_lib {

class lIOStreamSeekable;

class lSoundManager {
public:
    static constexpr int kNumSlots = 24;
    static constexpr int kFirstHighPrioritySlot = 19;

    struct SoundChannel {
        int m_channelIdx;      // the device channel: the slot's index
        int m_soundIndex;      // id of the sound last given the slot, -1 when free
        bool m_bHighPriority;  // free: reserved for high priority; taken: the request's priority
        bool m_bLoop;
    };

    struct SoundFile {
        lSound* m_sound;  // owned; null for a free record
        int m_channel;    // slot of its last successful play, -1 when none
        float m_volume;
        lString m_filename;
    };

    static void Init();
    // The id of the sound of that name (loaded before, compared without case: the new id shares
    // the sound), else of the sound imported from the stream; -1 when neither.
    static int Load(lIOStreamSeekable* stream, const char* name);
    static bool Play(int id, bool highPriority);
    // Stops the sound's slot if it still holds it and deletes the sound; id becomes -1. Two ids
    // of one name share one sound: freeing either deletes it for both.
    static void Free(int& id);
    static void SetMasterVolume(float volume);
    static float MasterVolume();
    // Empties both lists; every sound must have been freed before.
    static void DeInit();

    static lArray<SoundChannel, FixedMemArrayTrait<20480>> s_channelList;
    static lArray<SoundFile, FixedMemArrayTrait<20480>> s_soundList;
    static float s_masterVolume;

private:
    static int AssignChannel(int id, bool highPriority);
    static void ResetSlot(SoundChannel& slot);
};

} // namespace Tarko_lib
