#include "game/player/states/PlayerDeadState.h"

#include "game/core/Scares.h"
#include "game/player/Inventory.h"

// Both flags are set before the sounds and the event, so listeners of OnPlayerDead already find
// the player dead and weapons barred.
void PlayerDeadState::Enter() {
    _player.isDead = true;
    if (_player.inventory) _player.inventory->allowWeaponUse = false;
    if (_player.sfxEaten) _player.sfxEaten->Play();
    Scares::Play(Scares::kDeath);
    _player.OnPlayerDead.Raise();
}
