/*
 * Gathers the player's parts and registers one state object per key with the state machine, which
 * then decides what the player does. Awake looks up the parts found on the object itself or below
 * it, adds the states and starts in IDLE. From then on Update and FixedUpdate pass each step to
 * the current state, while other code changes state through fsm.
 */
#include "game/player/Player.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "game/player/Footsteps.h"
#include "game/player/Inventory.h"
#include "game/player/PlayerDialogueHandler.h"
#include "game/player/PlayerInteractor.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSeatHandler.h"
#include "game/player/states/ConversationPlayerState.h"
#include "game/player/states/FrozenPlayerState.h"
#include "game/player/states/IdlePlayerState.h"
#include "game/player/states/MovementPlayerState.h"
#include "game/player/states/PlayerDeadState.h"
#include "game/player/states/SittingIntroPlayerState.h"
#include "game/player/states/SittingSecondIntroPlayerState.h"
#include "game/player/states/SittingTalkingPlayerState.h"
#include "game/player/states/TVPlayerState.h"

REGISTER_COMPONENT(Player);

void Player::Fields(engine::FieldVisitor& v) {
    v.Field("playerMovement", playerMovement, engine::Required);
    v.Field("playerInteractor", playerInteractor, engine::Required);
    v.Field("footsteps", footsteps, engine::Required);
    v.Field("inventory", inventory, engine::Required);
    v.Field("sfxEaten", sfxEaten);
}

void Player::Awake() {
    using Key = PlayerStates::PlayerFSMStateType;
    playerSeatHandler = GetComponent<PlayerSeatHandler>();
    playerDialogueHandler = GetComponent<PlayerDialogueHandler>();
    playerCamera = gameObject()->GetComponentInChildren<engine::Camera>(true);
    // Each state keeps to one key, given both to the machine and to its constructor; the two must
    // match. A new state type needs its own line here before anything switches to it.
    fsm.Add(Key::MOVEMENT, std::make_unique<MovementPlayerState>(*this, Key::MOVEMENT));
    fsm.Add(Key::IDLE, std::make_unique<IdlePlayerState>(*this, Key::IDLE));
    fsm.Add(Key::CONVERSATION, std::make_unique<ConversationPlayerState>(*this, Key::CONVERSATION));
    fsm.Add(Key::TV, std::make_unique<TVPlayerState>(*this, Key::TV));
    fsm.Add(Key::SITTING_INTRO, std::make_unique<SittingIntroPlayerState>(*this, Key::SITTING_INTRO));
    fsm.Add(Key::SITTING_TALKING, std::make_unique<SittingTalkingPlayerState>(*this, Key::SITTING_TALKING));
    fsm.Add(Key::SITTING_INTRO_TWO, std::make_unique<SittingSecondIntroPlayerState>(*this, Key::SITTING_INTRO_TWO));
    fsm.Add(Key::FROZEN, std::make_unique<FrozenPlayerState>(*this, Key::FROZEN));
    fsm.Add(Key::DEAD, std::make_unique<PlayerDeadState>(*this, Key::DEAD));
    fsm.SetCurrentState(Key::IDLE);
}

void Player::Update() {
    // The states that look about lock the pointer again this frame; the others leave it free.
    engine::Rt().input().SetCursorLocked(false);
    // Comes after the unlock so that the pointer stays free while input is paused: the states that
    // would lock it again are not updated.
    if (inputPaused_) return;
    fsm.Update();
}
// Runs during an input pause too; only Update is held back.
void Player::FixedUpdate() { fsm.FixedUpdate(); }

void Player::SetMouseLook(bool value) {
    if (playerMovement) playerMovement->SetMouseLook(value, false);
}

// Passes true as the second argument where SetMouseLook passes false, so SetMouseLook(true) is not
// the same call.
void Player::EnableMouseLook() {
    if (playerMovement) playerMovement->SetMouseLook(true, true);
}

std::string Player::CurrentStateName() const {
    auto* s = fsm.CurrentState();
    // Dereferencing the pointer makes typeid report the concrete class of the state, not the type
    // of the pointer. The name is empty while there is no state.
    return s ? engine::DemangledTypeName(typeid(*s)) : "";
}
