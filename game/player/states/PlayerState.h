#pragma once
#include "game/core/FSM.h"
#include "game/core/PlayerFSMStateType.h"
#include "game/player/Player.h"

// Base of the player's states: each holds the player it belongs to.
class PlayerState : public Patterns::State<PlayerStates::PlayerFSMStateType> {
public:
    PlayerState(Player& player, PlayerStates::PlayerFSMStateType id) : State(player.fsm, id), _player(player) {}

protected:
    Player& _player;
};
