#include "game/player/states/SittingSecondIntroPlayerState.h"

#include "game/player/PlayerInteractor.h"
#include "game/player/PlayerMovement.h"

void SittingSecondIntroPlayerState::Enter() { RaiseTookSeat(); }

void SittingSecondIntroPlayerState::Update() {
    HoldSeatedHeight(startingPos);
    if (_player.playerInteractor) _player.playerInteractor->ShowInteractionPrompt(InteractPrompt::empty());
}

void SittingSecondIntroPlayerState::Exit() {
    RaiseExitedSeat();
    if (_player.playerMovement) _player.StartSequence(_player.playerMovement->ResetCameraPosition());
}
