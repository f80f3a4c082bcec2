/*
 * On entry takes the mother's prompt away and, if she has an animation handler, sets her sitting.
 */
#pragma once
#include "game/characters/states/MotherState.h"

// Seated, without a prompt.
class SittingMotherState : public MotherState {
public:
    using MotherState::MotherState;
    void Enter() override {
        MotherState::Enter();
        ClearPrompt();
        if (auto* a = Animation()) a->AnimateSitting();
    }
};
