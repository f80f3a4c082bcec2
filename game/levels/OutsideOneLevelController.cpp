/*
 * Sets up the walk to the mart: Awake passes the player and the dollar template to
 * HandOverCarriedItem, and a request for a seated state is logged as an error and answered with
 * IDLE.
 */
#include "game/levels/OutsideOneLevelController.h"

#include "engine/scene/Registry.h"
#include "game/levels/CarriedItems.h"

REGISTER_COMPONENT(OutsideOneLevelController);

using PlayerStates::PlayerFSMStateType;

void OutsideOneLevelController::Fields(engine::FieldVisitor& v) {
    v.Field("player", player, engine::Required);
    v.Field("dollarPrefab", dollarPrefab, engine::Required);
}

PlayerFSMStateType OutsideOneLevelController::GetNextPlayerSittingState() {
    engine::Log::Error("OutsideOneLevelController has no seats; the player walks on");
    return PlayerFSMStateType::IDLE;
}

void OutsideOneLevelController::Awake() { HandOverCarriedItem<IInventoryItem>(player.get(), dollarPrefab, "OutsideOneLevelController"); }
