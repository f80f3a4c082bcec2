#pragma once
#include "game/characters/MotherClown.h"
#include "game/characters/MotherClownStateType.h"
#include "game/core/FSM.h"

class Player;

// Base of the mother-clown's states: each holds the clown it belongs to.
class MotherClownState : public Patterns::State<MotherClownStateType> {
public:
    MotherClownState(MotherClown& clown, MotherClownStateType id) : State(clown.fsm, id), _motherClown(clown) {}

protected:
    // The first candidate of the detector's box; none when the box holds none, or the first
    // collider found belongs to no player.
    Player* FirstPlayerWithin(int radius) const {
        if (!_motherClown.playerDetector) return nullptr;
        const auto& players = _motherClown.playerDetector->PlayersWithinRadius(radius);
        return players.empty() ? nullptr : players.front();
    }

    MotherClown& _motherClown;
};
