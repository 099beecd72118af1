// The audio facade: forwards to the one platform device.
#include <stdarg.h>
#include <stdio.h>

#include "tarko/audio/laudio.h"
#include "tarko/audio/laudiowii_ax.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {
namespace {

// Passes the static audio calls on to the one WIIDevice behind s_wiiDevice. Init only sets a flag
// and logs; the device comes from DeviceCreate and goes in Deinit. While there is none, calls do
// nothing and give back an empty handle, null or false.
bool s_initialised = false;

using lAudioWII_Private::s_wiiDevice;
using lAudioWII_Private::WIIDevice;

[[gnu::format(printf, 2, 3)]] void logNotice(const char* operation, const char* format, ...) {
    // Longer messages are cut to 511 characters and the closing zero.
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    lLogSys("AUDIO", "%s: %s\n", operation, text);
}

} // namespace

void lAudio::Init() {
    if (s_initialised) {
        logNotice("Init", "Already initialised");
        return;
    }
    lLogSys("AUDIO", "Initialising audio\n");
    lLogSys("AUDIO", "Driver: %s\n", "WII");
    lLogSys("AUDIO", "  %d: %s\n", 0, "WII");
    lLogSys("AUDIO", "Audio inited\n");
    s_initialised = true;
}

void lAudio::Deinit() {
    if (!s_initialised) {
        logNotice("Deinit", "Not initialised");
        return;
    }
    lLogSys("AUDIO", "Deinitialising audio\n");
    if (s_wiiDevice) {
        WIIDevice* device = s_wiiDevice;
        // Shuts down AX and MIX before the object goes. The destructor then clears s_wiiDevice, so
        // later calls find no device.
        device->Deinit();
        delete device;
    }
    s_initialised = false;
}

lAudioDevice* lAudio::DeviceCreate(int type, int, void*) {
    if (type != 0 && type != -1) return nullptr;
    // A second request gets null, not the existing device, which Device() returns.
    if (s_wiiDevice) {
        lLogSys("AUDIO", "WII Device already created!\n");
        return nullptr;
    }
    WIIDevice* device = new WIIDevice();
    // Also sets s_wiiDevice, which the check above relies on.
    device->Init();
    return device;
}

lAudioDevice* lAudio::Device() { return s_wiiDevice; }

void lAudio::Update() {
    // Must be called regularly while a stream plays, as this is what refills its rings.
    if (s_wiiDevice) s_wiiDevice->Update();
}

lAudioChannel lAudio::GetChannel(int index) { return s_wiiDevice ? s_wiiDevice->GetChannel(index) : lAudioChannel(); }

lAudioChannel lAudio::Play(lSound* sound, lAudioChannel channel, u32 flags) {
    return s_wiiDevice ? s_wiiDevice->Play(sound, channel, flags) : lAudioChannel();
}

lAudioChannel lAudio::PlayStream(lSoundStream* stream, lAudioChannel channel, u32 flags) {
    return s_wiiDevice ? s_wiiDevice->PlayStream(stream, channel, flags) : lAudioChannel();
}

void lAudio::ChannelStop(lAudioChannel channel) {
    if (s_wiiDevice) s_wiiDevice->ChannelStop(channel);
}

void lAudio::ChannelResume(lAudioChannel channel) {
    if (s_wiiDevice) s_wiiDevice->ChannelResume(channel);
}

bool lAudio::ChannelIsPlaying(lAudioChannel channel) {
    return s_wiiDevice ? s_wiiDevice->ChannelIsPlaying(channel) : false;
}

void lAudio::ChannelSetVolume(lAudioChannel channel, float volume) {
    if (s_wiiDevice) s_wiiDevice->ChannelSetVolume(channel, volume);
}

void lAudio::ChannelSetPan(lAudioChannel channel, float pan) {
    if (s_wiiDevice) s_wiiDevice->ChannelSetPan(channel, pan);
}

void lAudio::ChannelSetFrequency(lAudioChannel channel, u32 frequency) {
    if (s_wiiDevice) s_wiiDevice->ChannelSetFrequency(channel, frequency);
}

void lAudioWII::Terminate() {
    // Only stops the busy channels; the device stays usable.
    if (s_wiiDevice) s_wiiDevice->Terminate();
}

// Needs no check here, since WiiFadeDown returns when there is no device.
void lAudioWII::FadeDown() { lAudioWII_Private::WiiFadeDown(); }

} // namespace Tarko_lib
