/*
 * Each frame, enables the label on its own object if the player's state machine is in IDLE and
 * disables it otherwise, also when no player is set.
 */
#include "game/player/IdleHint.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(IdleHint);

void IdleHint::Fields(engine::FieldVisitor& v) { v.Field("player", player, engine::Required); }

void IdleHint::Awake() {
    label_ = GetComponent<engine::Label>();
    if (label_) label_->setEnabled(false);
}

void IdleHint::Update() {
    if (!label_) return;
    auto* state = player ? player->fsm.CurrentState() : nullptr;
    label_->setEnabled(state && state->ID() == PlayerStates::PlayerFSMStateType::IDLE);
}
