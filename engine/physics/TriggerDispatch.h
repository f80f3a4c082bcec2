#pragma once

namespace engine {

class Collider;
class GameObject;

// Calls the trigger hooks of the enabled components of an active object.
class TriggerDispatch {
public:
    enum class Phase { Enter, Stay, Exit };
    static void Send(GameObject* go, Phase phase, Collider* other);
};

}  // namespace engine
