/*
 * Polls the navigation agent every frame and raises an event for as long as it stands within reach
 * of its destination.
 */
#include "game/characters/MotherAIPath.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(MotherAIPath);

void MotherAIPath::Awake() { agent = GetComponent<engine::NavMeshAgent>(); }

void MotherAIPath::Update() {
    engine::NavMeshAgent* a = agent.get();
    // A path still being worked out has no settled distance yet, so it is not judged.
    if (!a || !a->isOnNavMesh() || !a->isActiveAndEnabled() || a->pathPending()) return;
    if (a->remainingDistance() <= reachedThreshold) OnTargetReached();
}

void MotherAIPath::OnTargetReached() {
    OnTargetReachedEvent.Raise();
    engine::Log::Info("<color=#FF0000><b><size=14>Target Reached</size></b></color>");
}
