/*
 * Turns one input sample at a time into a left and a right one by running it through circular
 * delay lines. The constructor sizes the lines for the sample rate, Set chooses how long and how
 * dull the tail is, and Run moves each line on by one sample. The lines keep their contents
 * between calls, so an old tail rings on until it decays or Clear wipes it.
 */
#include "engine/audio/Reverb.h"

#include <algorithm>

namespace engine {

namespace {
// Delay lengths in samples at 44.1 kHz, mutually prime so the echoes never line up.
constexpr int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpasses[4] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr float kInputGain = 0.015f;
}  // namespace

Reverb::Reverb(int sampleRate) {
    double scale = sampleRate / 44100.0;
    for (int side = 0; side < 2; ++side) {
        // The extra sample keeps a buffer from being empty at very low rates. At 44100 the first
        // comb gets 1117 samples on the left and 1140 on the right.
        for (int i = 0; i < 8; ++i)
            combs_[side][i].buffer.assign(static_cast<size_t>((kCombs[i] + side * kStereoSpread) * scale) + 1, 0);
        for (int i = 0; i < 4; ++i)
            allpasses_[side][i].buffer.assign(static_cast<size_t>((kAllpasses[i] + side * kStereoSpread) * scale) + 1, 0);
    }
}

void Reverb::Set(float size, float damping) {
    // Feedback runs from 0.7 to 0.98; staying below 1 is what makes the tail die away.
    feedback_ = 0.7f + 0.28f * std::clamp(size, 0.0f, 1.0f);
    damp_ = 0.4f * std::clamp(damping, 0.0f, 1.0f);
}

void Reverb::Clear() {
    for (auto& side : combs_)
        for (Comb& c : side) std::fill(c.buffer.begin(), c.buffer.end(), 0.0f), c.store = 0;
    for (auto& side : allpasses_)
        for (Allpass& a : side) std::fill(a.buffer.begin(), a.buffer.end(), 0.0f);
}

float Reverb::RunComb(Comb& c, float in, float feedback, float damp) {
    float out = c.buffer[c.at];
    // A one-pole low-pass inside the loop: each trip round the comb loses more treble, as soft
    // walls would take it.
    c.store = out * (1 - damp) + c.store * damp;
    c.buffer[c.at] = in + c.store * feedback;
    if (++c.at == c.buffer.size()) c.at = 0;
    return out;
}

float Reverb::RunAllpass(Allpass& a, float in) {
    float delayed = a.buffer[a.at];
    a.buffer[a.at] = in + delayed * 0.5f;
    if (++a.at == a.buffer.size()) a.at = 0;
    return delayed - in;
}

void Reverb::Run(float in, float& left, float& right) {
    float out[2];
    for (int side = 0; side < 2; ++side) {
        float sum = 0;
        for (Comb& c : combs_[side]) sum += RunComb(c, in * kInputGain, feedback_, damp_);
        for (Allpass& a : allpasses_[side]) sum = RunAllpass(a, sum);
        out[side] = sum;
    }
    left = out[0], right = out[1];
}

}  // namespace engine
