#include "game/player/states/PlayerDeadState.h"

void PlayerDeadState::Enter() {
    _player.isDead = true;
    if (_player.sfxEaten) _player.sfxEaten->Play();
    _player.OnPlayerDead.Raise();
}
