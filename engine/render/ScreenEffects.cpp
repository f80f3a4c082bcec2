/*
 * Turns the effect last started and the unscaled clock into what the frame shows. At works its
 * values out afresh from the time since Play, so no per-frame update is needed.
 */
#include "engine/render/ScreenEffects.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ScreenEffects::Play(const ScreenEffect& effect) {
    effect_ = effect;
    // The lower bound keeps At from dividing by zero.
    effect_.seconds = std::clamp(effect.seconds, 0.05f, kLongest);
    start_ = time_.unscaledTime;
    playing_ = true;
}

bool ScreenEffects::playing() const {
    double since = time_.unscaledTime - start_;
    return playing_ && since >= 0 && since < effect_.seconds;
}

ScreenEffects::Now ScreenEffects::At() const {
    Now n;
    if (!playing()) return n;
    double now = time_.unscaledTime;
    float t = static_cast<float>((now - start_) / effect_.seconds);  // 0..1
    // A flash that hits at once and falls away fast; a shake and colour shift that linger.
    float fall = (1 - t) * (1 - t);
    n.flashColor = effect_.flashColor;
    // Halfway through, fall is 0.25, so the flash is down to 0.0625 of its height while the shift
    // still has half.
    n.flash = std::clamp(effect_.flash, 0.0f, 1.0f) * fall * fall;
    float jolt = 0.1f * std::clamp(effect_.shake, 0.0f, 1.0f) * fall;
    float phase = static_cast<float>(now - start_) * 55.0f;
    n.shake = jolt * glm::vec2(std::sin(phase), std::cos(phase * 1.3f + 1.0f));
    n.shift = std::clamp(effect_.shift, 0.0f, 1.0f) * (1 - t);
    n.tint = effect_.tint;
    return n;
}

}  // namespace engine
