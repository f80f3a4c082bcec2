#include "game/player/states/PlayerDeadState.h"

#include "game/player/Inventory.h"

void PlayerDeadState::Enter() {
    _player.isDead = true;
    if (_player.inventory) _player.inventory->allowWeaponUse = false;
    if (_player.sfxEaten) _player.sfxEaten->Play();
    _player.OnPlayerDead.Raise();
}
