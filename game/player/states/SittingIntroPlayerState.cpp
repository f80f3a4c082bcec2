/*
 * Seats the player, waits, then lets one interact press start the getting up. Enter starts the
 * timer that opens Update's input check, and GetUp leads on to SITTING_TALKING.
 */
#include "game/player/states/SittingIntroPlayerState.h"

#include "game/player/PlayerInteractor.h"
#include "game/player/PlayerMovement.h"

void SittingIntroPlayerState::Enter() {
    RaiseTookSeat();
    if (_player.playerSeatHandler) _player.playerSeatHandler->TakeSeatFromSavedReference();
    _player.StartSequence(AcceptInputLater());
}

void SittingIntroPlayerState::Update() {
    HoldSeatedHeight(startingPos);
    if (!readyToAcceptInput) return;
    if (_player.playerInteractor) _player.playerInteractor->ShowInteractionPrompt(exitTvPrompt);
    // The camera reset can take several frames; exitingState keeps a second press from starting
    // GetUp again.
    if (InteractPressed() && !exitingState) {
        exitingState = true;
        _player.StartSequence(GetUp());
    }
}

void SittingIntroPlayerState::Exit() { RaiseExitedSeat(); }

engine::Sequence SittingIntroPlayerState::AcceptInputLater() {
    co_await engine::Wait(kInputDelay);
    readyToAcceptInput = true;
}

engine::Sequence SittingIntroPlayerState::GetUp() {
    // Awaited, so the state changes only after the camera reset is done.
    if (_player.playerMovement) co_await _player.playerMovement->ResetCameraPosition();
    m_fsm.SetCurrentState(PlayerStates::PlayerFSMStateType::SITTING_TALKING);
}
