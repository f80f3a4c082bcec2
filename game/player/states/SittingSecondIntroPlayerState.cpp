/*
 * Keeps the player seated, with an empty prompt, while a sequence plays the glitched commercial
 * and then forces mother's line. Nothing here reads input or changes the state.
 */
#include "game/player/states/SittingSecondIntroPlayerState.h"

#include "engine/core/Runtime.h"
#include "game/levels/HouseOneLevelController.h"
#include "game/player/PlayerInteractor.h"
#include "game/player/PlayerMovement.h"

void SittingSecondIntroPlayerState::Enter() {
    RaiseTookSeat();
    _player.StartSequence(PlayCommercialThenMotherLine());
}

void SittingSecondIntroPlayerState::Update() {
    HoldSeatedHeight(startingPos);
    if (_player.playerInteractor) _player.playerInteractor->ShowInteractionPrompt(InteractPrompt::empty());
}

void SittingSecondIntroPlayerState::Exit() {
    RaiseExitedSeat();
    // Exit is not a coroutine and cannot await the reset, so it runs on as a sequence of the
    // player after this state is left.
    if (_player.playerMovement) _player.StartSequence(_player.playerMovement->ResetCameraPosition());
}

// Only the first house tells this scene; anywhere else the sequence ends at once.
engine::Sequence SittingSecondIntroPlayerState::PlayCommercialThenMotherLine() {
    HouseOneLevelController* level = engine::Rt().FindObjectOfType<HouseOneLevelController>();
    if (!level) co_return;
    co_await level->PlayGlitchedCommerical();
    // Set ahead of the wait, so the line is in place when it is forced.
    level->SetMotherDialogueMakeItWork();
    co_await engine::Wait(kMotherLineDelay);
    level->ForceDialogueFromMother();
}
