#pragma once
#include "game/characters/states/MotherState.h"

// Walking to where the level script sent her; on arrival she sits, the script does the rest.
class WalkingToChairMotherState : public MotherState {
public:
    using MotherState::MotherState;
    void Enter() override;
    void Exit() override;

private:
    void OnMotherReachedChair();
};
