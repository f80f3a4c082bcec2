#pragma once
#include "game/characters/states/MotherState.h"

// Her fit: she rises straight up, then stands screaming.
class MotherSeizureState : public MotherState {
public:
    static constexpr float kRaiseDuration = 3;
    static constexpr float kScreamSeconds = 6;

    using MotherState::MotherState;
    void Enter() override;

    float raiseHeight = 1;

private:
    engine::Sequence RaiseUp();
};
