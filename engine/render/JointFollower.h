#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

// Keeps its object at a joint of a skinned model (a hand holding a bowl), `offset` in the
// joint's frame. Only the place follows: what it holds stays upright while the hand turns.
class JointFollower : public Component {
public:
    Handle<SkinnedMeshRenderer> renderer;
    std::string joint;
    glm::vec3 offset{0};

    void Fields(FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

protected:
    void LateUpdate() override;
};

}  // namespace engine
