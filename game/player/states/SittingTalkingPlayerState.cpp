/*
 * Seats the player with an empty prompt, leaves the look free and, after a delay, forces a
 * dialogue with the Speaker found in the scene.
 */
#include "game/player/states/SittingTalkingPlayerState.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/characters/Mother.h"
#include "game/dialogue/Speaker.h"
#include "game/player/PlayerDialogueHandler.h"
#include "game/player/PlayerInteractor.h"
#include "game/player/PlayerMovement.h"

void SittingTalkingPlayerState::Enter() {
    RaiseTookSeat();
    if (_player.playerInteractor) _player.playerInteractor->ShowInteractionPrompt(InteractPrompt::empty());
    // The delay is copied on entry, so changing beginTalkingDelay later does not alter a wait
    // already begun.
    _player.StartSequence(EngageConversationWithMother(beginTalkingDelay));
}

void SittingTalkingPlayerState::Update() {
    if (_player.playerMovement) _player.playerMovement->UpdateMouseLook();
}

void SittingTalkingPlayerState::Exit() { RaiseExitedSeat(); }

engine::Sequence SittingTalkingPlayerState::EngageConversationWithMother(float delay) {
    co_await engine::Wait(delay);
    Speaker* speaker = engine::Rt().FindObjectOfType<Speaker>();
    if (!speaker) {
        engine::Log::Error("Cannot engage conversation. No Speaker found in scene");
        co_return;
    }
    // Forcing the dialogue runs other code that may remove the speaker; the handle can be tested
    // afterwards, a raw pointer cannot.
    engine::Handle<Speaker> held = speaker;
    if (_player.playerDialogueHandler) _player.playerDialogueHandler->ForceDialogue(speaker);
    if (!held) co_return;
    // Mother moves on even when the player has no dialogue handler.
    if (Mother* mother = held->gameObject()->GetComponent<Mother>(); mother && mother->fsm)
        mother->fsm->SetCurrentState(MotherFSMStateType::AWAITING_CEREAL);
}
