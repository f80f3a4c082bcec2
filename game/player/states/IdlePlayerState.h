#pragma once
#include "game/player/states/PlayerState.h"

// Looks about and scans, but does not walk until the first pointer press.
class IdlePlayerState : public PlayerState {
public:
    using PlayerState::PlayerState;
    void Update() override;
};
