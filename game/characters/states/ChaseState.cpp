/*
 * Sends the clown after the first player the detector lists, renewing the destination on each
 * update, while a sequence of its own plays laughs at random intervals. Exit halts the agent,
 * silences the laugh and ends the loop through a flag.
 */
#include "game/characters/states/ChaseState.h"

#include "engine/core/Runtime.h"
#include "game/player/Player.h"

void ChaseState::Enter() {
    MotherClownState::Enter();
    if (_motherClown.animationHandler) _motherClown.animationHandler->AnimateGoofyRunning();
    if (MotherPathController* path = _motherClown.pathController.get()) {
        path->SetMoveSpeed(kChaseSpeed);
        path->EnableMovement();
    }
    _motherClown.StartSequence(LaughAfterDelay());
}

void ChaseState::Exit() {
    MotherClownState::Exit();
    if (_motherClown.pathController) _motherClown.pathController->DisableMovement();
    playLaugh = false;
    if (_motherClown.audioController) _motherClown.audioController->StopLaughing();
}

void ChaseState::Update() {
    MotherClownState::Update();
    if (!_motherClown.playerDetector) return;
    const auto& players = _motherClown.playerDetector->PlayersWithinRadius(kChaseRadius);
    // With nobody in the box the last destination stands, so the clown keeps heading there.
    if (players.empty()) return;
    MotherPathController* path = _motherClown.pathController.get();
    if (!path) return;
    path->EnableMovement();
    // Null when the first collider has no Player; the destination then stays as it was.
    if (Player* player = players.front()) path->SetDestination(player->transform()->position());
}

engine::Sequence ChaseState::LaughAfterDelay() {
    co_await engine::Wait(engine::Rt().random.Range(0.2f, 1.0f));
    co_await LaughLoop();
}

engine::Sequence ChaseState::LaughLoop() {
    // Tested once a round, so after Exit the loop first finishes its current wait.
    while (playLaugh) {
        if (MotherClownAudioController* audio = _motherClown.audioController.get()) co_await audio->PlayLaugh();
        co_await engine::Wait(engine::Rt().random.Range(2, 5));
    }
}
