/*
 * On entry takes the mother's prompt away and, if she has an animation handler, sets her standing.
 */
#pragma once
#include "game/characters/states/MotherState.h"

// Standing, without a prompt.
class StandingMotherState : public MotherState {
public:
    using MotherState::MotherState;
    void Enter() override {
        MotherState::Enter();
        ClearPrompt();
        if (auto* a = Animation()) a->AnimateStanding();
    }
};
