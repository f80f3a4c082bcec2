#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "engine/core/Event.h"
#include "game/characters/MotherAIPath.h"

// Walks its character to a point on the navigation mesh and relays the arrival.
class MotherPathController : public engine::Component {
public:
    engine::Handle<MotherAIPath> aiPath;
    engine::Event<> OnTargetReachedEvent;

    void SetDestination(const glm::vec3& target);
    void EnableMovement();
    // Stops the agent and takes it out of the crowd.
    void DisableMovement();
    void SetMoveSpeed(float speed);
    engine::NavMeshAgent* Agent() const;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    void Relay() { OnTargetReachedEvent.Raise(); }
};
