#pragma once
#include "game/player/states/PlayerState.h"

// The end: no way out until a level script loads another scene.
class PlayerDeadState : public PlayerState {
public:
    using PlayerState::PlayerState;
    void Enter() override;
};
