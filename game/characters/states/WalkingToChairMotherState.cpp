#include "game/characters/states/WalkingToChairMotherState.h"

#include "engine/core/Log.h"

void WalkingToChairMotherState::Enter() {
    MotherState::Enter();
    ClearPrompt();
    if (auto* a = Animation()) a->AnimateWalking();
    if (_mother.pathController)
        _mother.pathController->OnTargetReachedEvent.Subscribe(this, &WalkingToChairMotherState::OnMotherReachedChair);
}

// Dropped on leaving, so walking to the chair a second time does not sit her twice per report.
void WalkingToChairMotherState::Exit() {
    MotherState::Exit();
    if (_mother.pathController)
        _mother.pathController->OnTargetReachedEvent.Unsubscribe(this,
                                                                 &WalkingToChairMotherState::OnMotherReachedChair);
}

void WalkingToChairMotherState::OnMotherReachedChair() {
    if (auto* a = Animation()) a->AnimateSitting();
    engine::Log::Info("<color=#FFFF00>Mother reached chair</color>");
}
