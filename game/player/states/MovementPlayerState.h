#pragma once
#include "game/player/states/PlayerState.h"

// Free first-person play: walk, look, scan, footsteps.
class MovementPlayerState : public PlayerState {
public:
    using PlayerState::PlayerState;
    void Update() override;
    void Exit() override;
};
