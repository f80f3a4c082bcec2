#pragma once
#include "engine/core/Component.h"
#include "game/core/PlayerFSMStateType.h"

// The level script of a story scene: wires the scene's objects and tells its story.
class LevelController : public engine::Component {
public:
    // Whether the player may now leave the level through its exit door.
    virtual bool CanEnterNextLevel() = 0;
    // The player state to enter on taking a seat; only levels with seats answer.
    virtual PlayerStates::PlayerFSMStateType GetNextPlayerSittingState() = 0;
};
