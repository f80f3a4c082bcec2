/*
 * Reacts only to interactables with a Door, and loads the next level if the GameController allows
 * it; otherwise the use is merely logged.
 */
#include "game/player/PlayerDoorHandler.h"

#include "engine/core/Log.h"
#include "game/core/GameController.h"
#include "game/world/Door.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(PlayerDoorHandler);

void PlayerDoorHandler::OnInteractionOccurred(IInteractable* interactable) {
    if (!interactable->gameObject()->GetComponent<Door>()) return;
    engine::Log::Info("Player attempted to use door. Check current level manager if door can be used.");
    GameController* gc = GameController::instance.get();
    if (gc && gc->CanPlayerEnterNextLevel()) gc->LoadNextLevel();
}
