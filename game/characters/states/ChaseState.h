#pragma once
#include "game/characters/states/MotherClownState.h"

// Runs after the nearest player laughing, on the navigation mesh.
class ChaseState : public MotherClownState {
public:
    static constexpr int kChaseRadius = 50;
    static constexpr float kChaseSpeed = 1;

    using MotherClownState::MotherClownState;
    void Enter() override;
    void Exit() override;
    void Update() override;

    bool playLaugh = true;

private:
    engine::Sequence LaughAfterDelay();
    engine::Sequence LaughLoop();
};
