#pragma once
#include "game/player/states/PlayerState.h"

// Scripted moments: the player does nothing at all.
class FrozenPlayerState : public PlayerState {
public:
    using PlayerState::PlayerState;
};
