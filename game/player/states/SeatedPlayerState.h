#pragma once
#include "game/player/PlayerSeatHandler.h"
#include "game/player/states/PlayerState.h"

// Base of the seated states: they tell the seat handler's listeners when the player sits down
// and gets up, and hold the body at the seated height.
class SeatedPlayerState : public PlayerState {
public:
    static constexpr float kSeatedHeight = -0.5f;

    using PlayerState::PlayerState;

protected:
    void RaiseTookSeat() {
        if (_player.playerSeatHandler) _player.playerSeatHandler->OnPlayerTookSeat.Raise();
    }
    void RaiseExitedSeat() {
        if (!_player.playerSeatHandler) return;
        _player.playerSeatHandler->SeatLeft();
        _player.playerSeatHandler->OnPlayerExitedSeat.Raise();
    }
    // Seats stand at any height; the seated body is always at the same world height.
    void HoldSeatedHeight(glm::vec3& startingPos) {
        startingPos = _player.transform()->position();
        startingPos.y = kSeatedHeight;
        _player.transform()->setPosition(startingPos);
    }
    bool InteractPressed() const;
};
