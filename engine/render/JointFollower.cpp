/*
 * Places its object at a joint of a skinned model in each late update, after checking at
 * validation that the joint exists.
 */
#include "engine/render/JointFollower.h"

#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(JointFollower);

void JointFollower::Fields(FieldVisitor& v) {
    v.Field("renderer", renderer);
    v.Field("joint", joint);
    v.Field("offset", offset);
}

void JointFollower::Validate(std::vector<std::string>& errors) const {
    if (!renderer) errors.push_back("renderer is not set");
    else if (renderer->model && renderer->model->JointIndex(joint) < 0)
        errors.push_back("the model \"" + renderer->model->name + "\" has no joint \"" + joint + "\"");
}

void JointFollower::LateUpdate() {
    // With the renderer unset or gone, the object stays where it was last put.
    SkinnedMeshRenderer* r = renderer.get();
    if (!r) return;
    // Read right to left: joint frame, model frame, world.
    glm::vec4 at = r->transform()->localToWorldMatrix() * r->JointMatrix(joint) * glm::vec4(offset, 1);
    transform()->setPosition(glm::vec3(at));
}

}  // namespace engine
