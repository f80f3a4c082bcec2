#pragma once
#include <glm/glm.hpp>

#include "engine/core/Time.h"

namespace engine {

// One short, strong moment on screen: a flash of colour, a shake of the view and a shift of
// the picture's colours (towards `tint`, drained of colour), all fading out together.
struct ScreenEffect {
    glm::vec3 flashColor{1, 1, 1};
    float flash = 0.8f;   // how much of the picture the flash covers at its height, 0..1
    float shake = 0.5f;   // how far the view jolts, 0..1 (1: about a tenth of the view)
    float shift = 0.6f;   // how far the colours go towards the tint, 0..1
    glm::vec3 tint{1, 0.2f, 0.15f};
    float seconds = 0.6f; // never more than a second
};

// The scares' screen effects, played on unscaled time so a paused or frozen game still lets
// them fade. A new effect replaces the one playing.
class ScreenEffects {
public:
    static constexpr float kLongest = 1.0f;

    struct Now {
        glm::vec3 flashColor{1};
        float flash = 0;
        glm::vec2 shake{0};  // offset of the view, fractions of its height
        float shift = 0;
        glm::vec3 tint{1};
    };

    explicit ScreenEffects(const Time& time) : time_(time) {}

    void Play(const ScreenEffect& effect);
    void Stop() { playing_ = false; }
    bool playing() const;
    // What the frame shows now.
    Now At() const;

private:
    const Time& time_;
    ScreenEffect effect_;
    double start_ = 0;
    bool playing_ = false;
};

}  // namespace engine
