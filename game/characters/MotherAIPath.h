#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "engine/core/Event.h"
#include "engine/navigation/NavMeshAgent.h"

// Watches the navigation agent on its object and reports, every frame it holds, that it has arrived.
class MotherAIPath : public engine::Component {
public:
    static constexpr float reachedThreshold = 0.5f;

    engine::Event<> OnTargetReachedEvent;
    engine::Handle<engine::Transform> target;
    engine::Handle<engine::NavMeshAgent> agent;

    void OnTargetReached();

protected:
    void Awake() override;
    void Update() override;
};
