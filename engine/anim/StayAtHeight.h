#pragma once

#include "engine/core/Component.h"

namespace engine {

// Holds its object at the world height it had on its first frame, whatever lifts the objects
// above it: a body that stays in its seat while the thing carrying it is raised. It moves only
// up and down; its parents still carry it across the floor.
class StayAtHeight : public Component {
protected:
    void Start() override;
    void LateUpdate() override;

private:
    float height_ = 0;
};

}  // namespace engine
