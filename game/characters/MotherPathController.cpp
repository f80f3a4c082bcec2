/*
 * Steers the agent that belongs to the path component and passes that component's arrival event on
 * to its own subscribers. DisableMovement both stops the agent and switches it off. SetDestination
 * switches it on again but leaves the stop flag alone, so a walk after a stop also needs
 * EnableMovement.
 */
#include "game/characters/MotherPathController.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(MotherPathController);

void MotherPathController::Fields(engine::FieldVisitor& v) { v.Field("aiPath", aiPath, engine::Required); }

void MotherPathController::Start() {
    // The path raises this every frame she is within reach, so subscribers here hear of one
    // arrival repeatedly.
    if (aiPath) aiPath->OnTargetReachedEvent.Subscribe(this, &MotherPathController::Relay);
}

// The path's agent: fetched by the path when it wakes, so look it up here too for a path that has not.
engine::NavMeshAgent* MotherPathController::Agent() const {
    MotherAIPath* path = aiPath.get();
    if (!path) return nullptr;
    return path->agent ? path->agent.get() : path->GetComponent<engine::NavMeshAgent>();
}

void MotherPathController::SetDestination(const glm::vec3& target) {
    engine::NavMeshAgent* agent = Agent();
    if (!agent) return;
    aiPath->target = nullptr;
    // Comes before the destination because DisableMovement may have left the agent off.
    agent->setEnabled(true);
    agent->SetDestination(target);
}

void MotherPathController::EnableMovement() {
    if (engine::NavMeshAgent* agent = Agent()) agent->isStopped = false;
}

void MotherPathController::DisableMovement() {
    engine::NavMeshAgent* agent = Agent();
    if (!agent) return;
    agent->isStopped = true;
    agent->setEnabled(false);
}

void MotherPathController::SetMoveSpeed(float speed) {
    if (engine::NavMeshAgent* agent = Agent()) agent->speed = speed;
}
