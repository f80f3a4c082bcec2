/*
 * Kills the player when a collider tagged as a clown enters the trigger and belongs to a
 * MotherClown whose touch is deadly. Validate checks that the object has a trigger collider and a
 * Player on it or above, since both are needed for that.
 */
#include "game/player/PlayerHitHandler.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "game/characters/MotherClown.h"
#include "game/player/Player.h"

REGISTER_COMPONENT(PlayerHitHandler);

void PlayerHitHandler::Validate(std::vector<std::string>& errors) const {
    if (!GetComponentInParent<Player>(true)) errors.push_back("a PlayerHitHandler needs a Player on its object or above");
    bool volume = false;
    for (engine::Collider* c : gameObject()->GetComponents<engine::Collider>()) volume = volume || c->isTrigger;
    if (!volume) errors.push_back("a PlayerHitHandler needs a trigger collider on its object");
}

void PlayerHitHandler::Awake() { player = GetComponentInParent<Player>(true); }

void PlayerHitHandler::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* go = other->gameObject();
    if (!go->CompareTag(kClownTag)) return;
    // The deadly touch is a round volume of its own, narrower than the body the pan hits.
    MotherClown* clown = go->GetComponentInParent<MotherClown>();
    if (!clown || !clown->killsYouUponTouch) return;
    // Comes before the player check, so a deadly clown is removed even if the player is already
    // dead; only the switch to DEAD is then skipped.
    engine::Rt().Destroy(clown->gameObject());
    if (!player || player->isDead) return;
    player->fsm.SetCurrentState(PlayerStates::PlayerFSMStateType::DEAD);
}
