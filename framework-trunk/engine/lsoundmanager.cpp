/*
 * Plays sound effects on a fixed set of slots, where slot i stands for audio channel i. Load turns
 * a stream into an id, an index into the sound list, and Play finds a slot for that id and starts
 * the sound on the matching channel. A sound remembers its slot and the slot remembers its sound;
 * code that touches a channel later checks both, since the slot may have passed to another sound.
 * Init must fill the slot list before anything can play.
 */
#include "framework/lsoundmanager.h"

#include <strings.h>

#include "tarko/audio/laudio.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

lArray<lSoundManager::SoundChannel, FixedMemArrayTrait<20480>> lSoundManager::s_channelList;
// The index is the id given to callers, so entries are never moved. A null m_sound marks an entry
// that Load may use again.
lArray<lSoundManager::SoundFile, FixedMemArrayTrait<20480>> lSoundManager::s_soundList;
float lSoundManager::s_masterVolume = 1.0f;

namespace {

// Play flags with none of the bits the device reads: once, at once, and on the slot's own
// channel even while it sounds.
constexpr u32 kEffectPlayFlags = 98;

bool channelExists(int index) { return !lAudio::GetChannel(index).IsNone(); }

} // namespace

// AssignChannel overwrites m_bHighPriority with the priority of the sound, so the value is
// restored here from the slot's position. m_channelIdx must already be set.
void lSoundManager::ResetSlot(SoundChannel& slot) {
    slot.m_soundIndex = -1;
    slot.m_bHighPriority = slot.m_channelIdx >= kFirstHighPrioritySlot;
    slot.m_bLoop = false;
}

// Expects an empty list: the slots are appended, and their positions must equal their channel
// numbers.
void lSoundManager::Init() {
    for (int i = 0; i < kNumSlots; ++i) {
        SoundChannel slot;
        slot.m_channelIdx = i;
        ResetSlot(slot);
        s_channelList.Push(slot);
    }
}

int lSoundManager::Load(lIOStreamSeekable* stream, const char* name) {
    int id = -1;
    // The lowest free entry is reused before the list grows. An entry whose import failed keeps a
    // null sound and is found again here.
    for (int i = 0; i < s_soundList.Size() && id < 0; ++i)
        if (!s_soundList(i).m_sound) id = i;
    if (id < 0) {
        id = s_soundList.Add(1);
        SoundFile& f = s_soundList(id);
        f.m_sound = nullptr;
        f.m_channel = -1;
        f.m_volume = 1.0f;
    }
    SoundFile& chosen = s_soundList(id);
    for (int i = 0; i < s_soundList.Size(); ++i) {
        const SoundFile& other = s_soundList(i);
        // Names match without regard to case. The stream is not read on a match, so a null stream
        // is accepted for a name already loaded.
        if (i != id && other.m_sound && name && strcasecmp(other.m_filename.CStr(), name) == 0) {
            chosen.m_sound = other.m_sound;
            chosen.m_filename = name;
            return id;
        }
    }
    if (!stream) return -1;
    lSound* sound = lSound::Import(stream, name);
    if (!sound) return -1;
    chosen.m_sound = sound;
    chosen.m_filename = name;
    return id;
}

// Each pass runs only if the one before found nothing. Returns the slot, already claimed for the
// id, or -1.
int lSoundManager::AssignChannel(int id, bool highPriority) {
    int taken = -1;
    // 1. A free slot; the reserved ones only for high priority.
    for (int i = 0; i < s_channelList.Size() && taken < 0; ++i) {
        const SoundChannel& slot = s_channelList(i);
        if (slot.m_soundIndex == -1 && (highPriority || !slot.m_bHighPriority)) taken = i;
    }
    // 2. Reclaim slots whose sound has ended by itself.
    for (int i = 0; i < s_channelList.Size() && taken < 0; ++i) {
        SoundChannel& slot = s_channelList(i);
        // An ended sound does not clear its own slot, so that happens here. A normal request also
        // resets ended reserved slots it may not take, then searches on.
        if (slot.m_bLoop || !channelExists(slot.m_channelIdx) || lAudio::ChannelIsPlaying(slot.m_channelIdx)) continue;
        lAudio::ChannelStop(slot.m_channelIdx);
        ResetSlot(slot);
        if (highPriority || i < kFirstHighPrioritySlot) taken = i;
    }
    // 3. Steal a normal sound's slot for a high-priority one.
    for (int i = 0; i < s_channelList.Size() && taken < 0 && highPriority; ++i) {
        SoundChannel& slot = s_channelList(i);
        // This flag is the priority of the sound now in the slot, so a high-priority sound in a
        // normal slot is not stolen. The lowest normal one goes, not the oldest.
        if (slot.m_bHighPriority) continue;
        lAudio::ChannelStop(slot.m_channelIdx);
        ResetSlot(slot);
        taken = i;
    }
    if (taken >= 0) {
        s_channelList(taken).m_soundIndex = id;
        s_channelList(taken).m_bHighPriority = highPriority;
    }
    return taken;
}

bool lSoundManager::Play(int id, bool highPriority) {
    SoundFile& file = s_soundList(id);
    const float volume = s_masterVolume * file.m_volume;
    // A silent sound takes no slot; raising the volume later does not start it. The negated test
    // also rejects NaN.
    if (!(volume > 0.0f)) return false;
    int slot = AssignChannel(id, highPriority);
    if (slot < 0) {
        lLogFmt("Couldn't assign channel for %d\n", id);
        return false;
    }
    // The slot's index is asked for as a handle of reuse count 0 (the music keeps off these
    // channels, so their count stays 0).
    lAudioChannel channel = lAudio::Play(file.m_sound, lAudioChannel((u32)slot), kEffectPlayFlags);
    if (channel.IsNone()) {
        lLogFmt("lSoundManager::Play Error - Invalid channel returned\n");
        return false;
    }
    // Later volume changes and stops go by the slot number, so a sound on a different channel
    // would be out of reach.
    if (channel.Index() != slot) {
        lAudio::ChannelStop(channel);
        lAudio::ChannelStop(lAudioChannel((u32)slot));
        lLogFmt("lSoundManager::Play Error - Channel mismatch\n");
        return false;
    }
    lAudio::ChannelSetVolume(channel, volume);
    lAudio::ChannelSetPan(channel, 0.0f);
    lAudio::ChannelSetFrequency(channel, file.m_sound->Frequency());
    // The latest play replaces the earlier one: SetMasterVolume and Free act on this slot.
    file.m_channel = slot;
    return true;
}

// Sets the caller's id to -1, so a repeated call with the same variable does nothing.
void lSoundManager::Free(int& id) {
    if (id < 0 || id >= s_soundList.Size() || !s_soundList(id).m_sound) return;
    SoundFile& file = s_soundList(id);
    if (file.m_channel >= 0 && file.m_channel < s_channelList.Size()) {
        SoundChannel& slot = s_channelList(file.m_channel);
        // The slot may have been given to another sound since, which must keep playing.
        if (slot.m_soundIndex == id) {
            if (channelExists(slot.m_channelIdx)) lAudio::ChannelStop(slot.m_channelIdx);
            ResetSlot(slot);
        }
    }
    file.m_channel = -1;
    file.m_volume = 1.0f;
    file.m_filename = "";
    delete file.m_sound;
    file.m_sound = nullptr;
    id = -1;
}

void lSoundManager::SetMasterVolume(float volume) {
    // The negated test turns NaN into 0 as well as negative values. A master volume of 0.5 and a
    // sound volume of 0.8 play at 0.4.
    if (!(volume >= 0.0f)) volume = 0.0f;
    if (volume > 1.0f) volume = 1.0f;
    s_masterVolume = volume;
    for (int i = 0; i < s_soundList.Size(); ++i) {
        const SoundFile& file = s_soundList(i);
        if (!file.m_sound || file.m_channel < 0 || file.m_channel >= s_channelList.Size()) continue;
        const SoundChannel& slot = s_channelList(file.m_channel);
        if (slot.m_soundIndex == i && channelExists(slot.m_channelIdx))
            lAudio::ChannelSetVolume(slot.m_channelIdx, s_masterVolume * file.m_volume);
    }
}

float lSoundManager::MasterVolume() { return s_masterVolume; }

// Ids from Load are void after this, but s_masterVolume carries over to the next Init.
void lSoundManager::DeInit() {
    s_soundList.Clear();
    s_channelList.Clear();
}

} // namespace Tarko_lib
