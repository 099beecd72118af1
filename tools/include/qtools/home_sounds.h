// The home-button menu's sound archive ("HomeButtonSe.arc", and "SpeakerSe.arc" in the same
// form): up to four short mono sounds, one per menu event, as 16-bit big-endian PCM behind a
// small table. The format and its limits are described in sdk/include/sdk/hbm.h.
#pragma once
#include <cstdint>
#include <vector>

#include "qtools/byte_order.h"

namespace qtools {

struct HomeSound {
    std::uint16_t event = 0;  // 0 open, 1 close, 2 a pointer onto a button, 3 a choice
    std::uint16_t rate = 32000;
    std::vector<std::int16_t> samples;
};

// The archive of the sounds, in the order given. Throws std::invalid_argument for what the
// menu would refuse: no sound or more than four, an event above 3 or given twice, a rate
// outside 8000 to 48000 Hz, or a sound of no samples or more than 48000.
Bytes writeHomeSounds(const std::vector<HomeSound>& sounds);

} // namespace qtools
