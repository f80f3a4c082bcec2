/*
 * Drives free play each frame: walking and looking first, then the scan and item switching, and
 * last the footsteps, which follow the movement input.
 */
#include "game/player/states/MovementPlayerState.h"

#include "game/player/Footsteps.h"
#include "game/player/Inventory.h"
#include "game/player/PlayerInteractor.h"
#include "game/player/PlayerMovement.h"

void MovementPlayerState::Update() {
    PlayerMovement* movement = _player.playerMovement.get();
    if (movement) {
        movement->UpdateMovement();
        movement->UpdateMouseLook();
    }
    if (_player.playerInteractor) _player.playerInteractor->CheckInteractableObjects();
    if (_player.inventory) _player.inventory->ItemSwitcher();
    if (Footsteps* steps = _player.footsteps.get()) {
        // Without a movement component the steps are stopped too.
        if (movement && movement->AnyInput()) steps->StartFootsteps();
        else steps->StopAll();
    }
}

// Apart from this, only Update stops the footsteps, so leaving in mid-stride has to silence them
// here.
void MovementPlayerState::Exit() {
    if (_player.footsteps) _player.footsteps->StopAll();
    if (_player.playerMovement) _player.playerMovement->StopWalking();
}
