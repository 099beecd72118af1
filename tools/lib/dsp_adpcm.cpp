// The DSP-ADPCM encoder. Coefficients: each frame's own best second-order predictor (least
// squares over its samples) is found, and the eight pairs of the file are the centres of eight
// clusters of those (k-means from a fixed start, so the result is deterministic). Frames: every
// pair and every scale is tried against the decoder's own arithmetic, and the one with the
// smallest squared error is kept.
#include "qtools/dsp_adpcm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace qtools {
namespace {

using Pair = std::array<double, 2>;

// Takes a 64-bit value so that a sum beyond 32 bits saturates here instead of wrapping first.
int clamp16(long long v) { return (int)std::clamp<long long>(v, -32768, 32767); }

// A starting set that covers silence, plain and smooth signals; k-means moves them onto the
// sound's own predictors.
const Pair kSeeds[8] = {{0.0, 0.0}, {1.0, 0.0}, {2.0, -1.0}, {1.9, -0.95}, {1.6, -0.7},
                        {1.2, -0.4}, {0.5, 0.0}, {-0.5, 0.0}};

// Solves the 2x2 normal equations of each frame for the weights of the previous two samples.
// Skipped frames add nothing, so the result can be shorter than `frames`, or empty; `x` must hold
// whole frames.
std::vector<Pair> framePredictors(const std::vector<int>& x, std::size_t frames) {
    std::vector<Pair> out;
    for (std::size_t f = 0; f < frames; ++f) {
        double r11 = 0, r12 = 0, r22 = 0, c1 = 0, c2 = 0;
        for (std::size_t k = 0; k < kDspSamplesPerFrame; ++k) {
            std::size_t i = f * kDspSamplesPerFrame + k;
            // The history reaches back into the previous frame, and before the first sample it is
            // 0, as the encoder's own history is.
            double s = x[i], p1 = i >= 1 ? x[i - 1] : 0, p2 = i >= 2 ? x[i - 2] : 0;
            r11 += p1 * p1;
            r12 += p1 * p2;
            r22 += p2 * p2;
            c1 += s * p1;
            c2 += s * p2;
        }
        double det = r11 * r22 - r12 * r12;
        if (r11 < 1.0) continue;  // silence says nothing about the predictor
        Pair a;
        // A constant frame of 100s with the same history makes all sums equal and det 0, so the
        // one-tap fit gives {1, 0}. The r22 test is needed as well: with r22 at 0 the first
        // comparison is 0 < 0, which is false, and the division below would be by 0.
        if (std::fabs(det) < 1e-6 * r11 * r22 || r22 < 1.0) {
            a = {c1 / r11, 0.0};
        } else {
            a = {(c1 * r22 - c2 * r12) / det, (c2 * r11 - c1 * r12) / det};
        }
        // Coefficients are stored as 16-bit values scaled by 2048: 15.9 becomes 32563, which fits,
        // while 16 would be 32768.
        a[0] = std::clamp(a[0], -15.9, 15.9);
        a[1] = std::clamp(a[1], -15.9, 15.9);
        out.push_back(a);
    }
    return out;
}

// Runs a fixed 24 rounds with no convergence test; with no vectors the seeds themselves are the
// answer.
std::array<Pair, 8> clusterCentres(const std::vector<Pair>& vectors) {
    std::array<Pair, 8> centres;
    std::copy(std::begin(kSeeds), std::end(kSeeds), centres.begin());
    if (vectors.empty()) return centres;
    for (int iteration = 0; iteration < 24; ++iteration) {
        std::array<Pair, 8> sum{};
        std::array<std::size_t, 8> n{};
        for (const Pair& v : vectors) {
            int best = 0;
            double bestD = std::numeric_limits<double>::max();
            for (int c = 0; c < 8; ++c) {
                double d = (v[0] - centres[c][0]) * (v[0] - centres[c][0]) + (v[1] - centres[c][1]) * (v[1] - centres[c][1]);
                // The strict comparison gives a tie to the lower index, which keeps the result
                // repeatable.
                if (d < bestD) {
                    bestD = d;
                    best = c;
                }
            }
            sum[best][0] += v[0];
            sum[best][1] += v[1];
            ++n[best];
        }
        // A centre that attracted no vector stays where it was; averaging it would divide by 0.
        for (int c = 0; c < 8; ++c)
            if (n[c]) centres[c] = {sum[c][0] / (double)n[c], sum[c][1] / (double)n[c]};
    }
    return centres;
}

// One candidate encoding of a frame. The error starts at the maximum so that the first real
// candidate replaces it.
struct FrameChoice {
    std::uint8_t header = 0;
    std::array<std::uint8_t, kDspSamplesPerFrame> nibbles{};
    std::array<int, kDspSamplesPerFrame> decoded{};
    double error = std::numeric_limits<double>::max();
};

// `y1` is the decoded sample just before the frame and `y2` the one before that; `x` must point at
// a whole frame. Equal errors keep the earlier pair and scale.
FrameChoice encodeFrame(const int* x, const std::int16_t coef[8][2], int y1, int y2) {
    FrameChoice best;
    for (int c = 0; c < 8; ++c) {
        for (int scale = 0; scale <= 12; ++scale) {
            FrameChoice t;
            t.header = (std::uint8_t)(c << 4 | scale);
            t.error = 0;
            int h1 = y1, h2 = y2;
            // Stopping early leaves a candidate half filled, but its error is then no less than
            // the best, so the test after the loop drops it.
            for (unsigned k = 0; k < kDspSamplesPerFrame && t.error < best.error; ++k) {
                // 2048 stands for 1.0 and 1024 rounds to nearest. With coefficients {2048, 0}, a
                // history of 100 predicts 100; for a sample of 130 at scale 3, 30 / 8 rounds to 4,
                // which decodes to 132 and adds 4 to the error.
                long long predicted = ((long long)coef[c][0] * h1 + (long long)coef[c][1] * h2 + 1024) >> 11;
                double step = (double)(1 << scale);
                long long n = std::llround((double)(x[k] - predicted) / step);
                // A nibble holds a signed 4-bit value; what exceeds it becomes error, which
                // favours a larger scale.
                n = std::clamp<long long>(n, -8, 7);
                int y = clamp16(((n << scale) * 2048 + 1024 + (long long)coef[c][0] * h1 + (long long)coef[c][1] * h2) >> 11);
                double e = (double)(x[k] - y);
                t.error += e * e;
                t.nibbles[k] = (std::uint8_t)(n & 0xF);
                t.decoded[k] = y;
                h2 = h1;
                h1 = y;
            }
            if (t.error < best.error) best = t;
        }
    }
    return best;
}

} // namespace

// Returns the header followed by the frames. Bad arguments throw before anything is encoded.
Bytes dspAdpcmEncode(const std::int16_t* pcm, std::size_t count, std::uint32_t rate, const DspLoop& loop) {
    if (count == 0) throw std::invalid_argument("dspAdpcmEncode: no samples");
    if (count > 0x7FFFFFF) throw std::invalid_argument("dspAdpcmEncode: too many samples");
    if (rate == 0) throw std::invalid_argument("dspAdpcmEncode: a rate of 0");
    // `loop.end` is inclusive: count - 1 is the largest allowed, and a loop of one sample passes.
    if (loop.enabled && (loop.start > loop.end || loop.end >= count))
        throw std::invalid_argument("dspAdpcmEncode: the loop does not lie inside the sound");

    // Rounded up, so the last frame is padded with zeros and both passes can read whole frames.
    const std::size_t frames = (count + kDspSamplesPerFrame - 1) / kDspSamplesPerFrame;
    std::vector<int> x(frames * kDspSamplesPerFrame, 0);
    for (std::size_t i = 0; i < count; ++i) x[i] = pcm[i];

    std::int16_t coef[8][2];
    std::array<Pair, 8> centres = clusterCentres(framePredictors(x, frames));
    // To fixed point: 1.9 becomes 3891 and -0.95 becomes -1946.
    for (int c = 0; c < 8; ++c)
        for (int k = 0; k < 2; ++k) coef[c][k] = (std::int16_t)std::clamp<long>(std::lround(centres[c][k] * 2048.0), -32768, 32767);

    Bytes data;
    std::vector<int> decoded;
    std::vector<std::uint8_t> headers;
    int y1 = 0, y2 = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        FrameChoice fc = encodeFrame(&x[f * kDspSamplesPerFrame], coef, y1, y2);
        data.push_back(fc.header);
        // The earlier sample goes in the high nibble: 3 then -2 pack to 0x3E.
        for (unsigned k = 0; k < kDspSamplesPerFrame; k += 2) data.push_back((std::uint8_t)(fc.nibbles[k] << 4 | fc.nibbles[k + 1]));
        headers.push_back(fc.header);
        decoded.insert(decoded.end(), fc.decoded.begin(), fc.decoded.end());
        // The next frame starts from decoded samples, not the originals, because those are all a
        // decoder has; otherwise the errors would drift apart.
        y1 = fc.decoded[kDspSamplesPerFrame - 1];
        y2 = fc.decoded[kDspSamplesPerFrame - 2];
    }

    const std::uint32_t last = (std::uint32_t)count - 1;
    const std::uint32_t loopStart = loop.enabled ? loop.start : 0;
    const std::uint32_t loopEnd = loop.enabled ? loop.end : last;
    Bytes out;
    putBE32(out, (std::uint32_t)count);
    putBE32(out, dspNibbleAddress(last) + 1);
    putBE32(out, rate);
    putBE16(out, loop.enabled ? 1 : 0);
    putBE16(out, 0);  // format: ADPCM
    putBE32(out, dspNibbleAddress(loopStart));
    putBE32(out, dspNibbleAddress(loopEnd));
    putBE32(out, dspNibbleAddress(0));
    for (int c = 0; c < 8; ++c) {
        putBE16(out, (std::uint16_t)coef[c][0]);
        putBE16(out, (std::uint16_t)coef[c][1]);
    }
    putBE16(out, 0);  // gain
    putBE16(out, headers[0]);
    putBE16(out, 0);  // initial history
    putBE16(out, 0);
    // The decoder's state on jumping back: the header of the frame holding the loop start and the
    // two decoded samples before it. Without a loop this equals the initial state.
    putBE16(out, headers[loopStart / kDspSamplesPerFrame]);
    putBE16(out, (std::uint16_t)(loopStart >= 1 ? decoded[loopStart - 1] : 0));
    putBE16(out, (std::uint16_t)(loopStart >= 2 ? decoded[loopStart - 2] : 0));
    // Zero-fills the rest of the header, so it must come before the frames are appended.
    out.resize(kDspHeaderSize, 0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

} // namespace qtools
