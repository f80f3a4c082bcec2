#pragma once
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenEffects.h"

// The screen's moment on each scare: short, strong, gone within a second.
namespace Scares {

// The lights come back on the mother turned clown.
inline constexpr engine::ScreenEffect kReveal{{1.0f, 0.9f, 0.8f}, 0.55f, 0.6f, 0.7f, {1.0f, 0.15f, 0.1f}, 0.9f};
// The mart's tubes burst: a white flash, then the cold dark.
inline constexpr engine::ScreenEffect kLightBurst{{1.0f, 1.0f, 0.95f}, 0.9f, 0.35f, 0.3f, {0.5f, 0.7f, 1.0f}, 0.5f};
// Caught.
inline constexpr engine::ScreenEffect kDeath{{0.45f, 0.0f, 0.0f}, 0.8f, 1.0f, 0.8f, {0.9f, 0.05f, 0.05f}, 1.0f};

// A pad with a motor shakes as hard and as long as the view does.
inline void Play(const engine::ScreenEffect& effect) {
    engine::Rt().screenEffects().Play(effect);
    engine::Rt().input().Rumble(effect.shake, effect.seconds);
}

}  // namespace Scares
