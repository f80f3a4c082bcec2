#pragma once
#include <cstdint>

namespace engine {

// Game clock. Game time advances by the scaled frame time; unscaled time by the real one.
struct Time {
    static constexpr double fixedDeltaTime = 0.02;
    static constexpr int maxCatchUpSteps = 8;

    double time = 0;              // game time, seconds
    float deltaTime = 0;          // scaled frame time (0 while paused)
    double unscaledTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double fixedTime = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
