#pragma once
#include "game/characters/states/MotherClownState.h"

// Stands and stares at a player close by; can already be hurt.
class StaringState : public MotherClownState {
public:
    static constexpr int kStareRadius = 8;

    using MotherClownState::MotherClownState;
    void Enter() override;
    void Update() override;
};
