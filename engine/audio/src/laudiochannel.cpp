// A channel handle's own operations act on the handle itself.
#include "tarko/audio/laudio.h"

namespace Tarko_lib {

void lAudioChannel::Stop() { lAudio::ChannelStop(*this); }
void lAudioChannel::Resume() { lAudio::ChannelResume(*this); }
void lAudioChannel::SetVolume(float volume) { lAudio::ChannelSetVolume(*this, volume); }

} // namespace Tarko_lib
