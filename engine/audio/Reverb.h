#pragma once
#include <array>
#include <cstddef>
#include <vector>

namespace engine {

// A room's reverberation after Schroeder and Moorer, in the well-known "Freeverb" tuning:
// eight damped feedback combs in parallel and four allpasses in series per side, the right side
// offset a little for width. Mono in, stereo out, only the reflections (the dry sound is mixed
// elsewhere).
class Reverb {
public:
    explicit Reverb(int sampleRate = 44100);
    void Set(float size, float damping);  // both 0..1
    void Run(float in, float& left, float& right);
    void Clear();

private:
    struct Comb {
        std::vector<float> buffer;
        size_t at = 0;
        float store = 0;
    };
    struct Allpass {
        std::vector<float> buffer;
        size_t at = 0;
    };
    static float RunComb(Comb& c, float in, float feedback, float damp);
    static float RunAllpass(Allpass& a, float in);

    std::array<std::array<Comb, 8>, 2> combs_;
    std::array<std::array<Allpass, 4>, 2> allpasses_;
    float feedback_ = 0.7f, damp_ = 0.2f;
};

}  // namespace engine
