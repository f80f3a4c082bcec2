/*
 * Entering sets the mother clown standing and enables hits on her; each update turns her to a
 * player found within kStareRadius.
 */
#include "game/characters/states/StaringState.h"

#include "game/player/Player.h"

void StaringState::Enter() {
    MotherClownState::Enter();
    if (_motherClown.animationHandler) _motherClown.animationHandler->AnimateStanding();
    if (_motherClown.hittable) _motherClown.hittable->EnableHits();
}

void StaringState::Update() {
    MotherClownState::Update();
    if (Player* player = FirstPlayerWithin(kStareRadius)) _motherClown.transform()->LookAt(player->transform()->position());
}
