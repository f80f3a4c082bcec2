#pragma once
#include "game/characters/states/MotherClownState.h"

// Final: harmless, falls, and sinks to lie on the floor a second later.
class DeathState : public MotherClownState {
public:
    static constexpr float kLyingHeight = -0.5f;
    static constexpr float kSinkDelay = 1;

    using MotherClownState::MotherClownState;
    void Enter() override;

private:
    engine::Sequence CorrectYPos();
};
