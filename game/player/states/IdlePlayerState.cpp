/*
 * Runs the waiting stage each frame: the player looks about, scans for interactables and switches
 * items, and a pointer press asks for MOVEMENT.
 */
#include "game/player/states/IdlePlayerState.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/player/Inventory.h"
#include "game/player/PlayerInteractor.h"
#include "game/player/PlayerMovement.h"

void IdlePlayerState::Update() {
    // No return follows the switch, so the frame of the press still looks and scans below.
    if (engine::Rt().input().GetPrimaryPressDown()) m_fsm.SetCurrentState(PlayerStates::PlayerFSMStateType::MOVEMENT);
    if (_player.playerMovement) _player.playerMovement->UpdateMouseLook();
    if (_player.playerInteractor) _player.playerInteractor->CheckInteractableObjects();
    if (_player.inventory) _player.inventory->ItemSwitcher();
}
