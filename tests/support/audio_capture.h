// Audio test helpers: a recorder of everything AX sends out, chained after AX's DMA callback
// the way a movie's mixer chains (see sdk/ai.h), and a way to move the sound on block by block.
#pragma once
#include <vector>

#include "audio_internal.h"
#include "sdk/ai.h"
#include "sdk/os.h"

class AudioCapture {
public:
    AudioCapture() {
        samples().clear();
        s_previous() = AIRegisterDMACallback(&AudioCapture::onDma);
    }
    ~AudioCapture() { AIRegisterDMACallback(s_previous()); }
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    // Left and right interleaved, every block since the capture began.
    static std::vector<s16>& samples() {
        static std::vector<s16> s;
        return s;
    }
    static std::vector<int> channel(int side) {
        std::vector<int> out;
        for (size_t i = (size_t)side; i < samples().size(); i += 2) out.push_back(samples()[i]);
        return out;
    }

private:
    static AIDCallback& s_previous() {
        static AIDCallback p = nullptr;
        return p;
    }
    static void onDma() {
        if (AIDCallback previous = s_previous()) previous();
        const s16* block = (const s16*)OSPhysicalToCached(AIGetDMAStartAddr());
        samples().insert(samples().end(), block, block + AI_BLOCK_PAIRS * 2);
    }
};

// Runs n output blocks (3 ms each), as the sound card or the retraces would.
inline void runBlocks(int n) {
    s16 block[AI_BLOCK_PAIRS * 2];
    for (int i = 0; i < n; ++i) sdkhost::internal::aiRunBlock(block);
}
