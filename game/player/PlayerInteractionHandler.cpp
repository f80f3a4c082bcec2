/*
 * Ties a handler to the interactor's event for the component's lifetime: Awake subscribes Forward,
 * which passes the announced object to the subclass's override, and OnDestroy takes the same
 * subscription back.
 */
#include "game/player/PlayerInteractionHandler.h"

#include "engine/core/Log.h"
#include "game/player/Player.h"
#include "game/player/PlayerInteractor.h"

void PlayerInteractionHandler::Awake() {
    player = GetComponentInParent<Player>(true);
    if (!player || !player->playerInteractor) {
        engine::Log::Error("Player component not found!");
        // Cleared so that the overrides need to test only player.
        player = nullptr;
        return;
    }
    player->playerInteractor->OnInteractionOccurred.Subscribe(this, &PlayerInteractionHandler::Forward);
}

void PlayerInteractionHandler::OnDestroy() {
    if (player && player->playerInteractor)
        player->playerInteractor->OnInteractionOccurred.Unsubscribe(this, &PlayerInteractionHandler::Forward);
}
