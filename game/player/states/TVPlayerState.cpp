/*
 * Holds the seated height and shows the leaving prompt each frame, while the seat handler's
 * ExitSeatInput deals with getting up.
 */
#include "game/player/states/TVPlayerState.h"

#include "game/player/PlayerInteractor.h"

void TVPlayerState::Enter() { RaiseTookSeat(); }

void TVPlayerState::Update() {
    HoldSeatedHeight(startingPos);
    if (_player.playerInteractor) _player.playerInteractor->ShowInteractionPrompt(exitTvPrompt);
    if (_player.playerSeatHandler) _player.playerSeatHandler->ExitSeatInput();
}

void TVPlayerState::Exit() { RaiseExitedSeat(); }
