#pragma once
#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace prop_bounds {

// Where an object's models are drawn now, in the world: the box round every corner of every
// SkinnedMeshRenderer on it or below it.
struct Box {
    glm::vec3 least{1e9f}, most{-1e9f};
    int models = 0;
};

inline void Add(engine::GameObject& go, Box& box) {
    if (!go.activeSelf()) return;
    if (auto* r = go.GetComponent<engine::SkinnedMeshRenderer>(); r && r->model) {
        ++box.models;
        const std::vector<glm::mat4>& skin = r->SkinMatrices();
        glm::mat4 world = r->transform()->localToWorldMatrix();
        for (const engine::ModelVertex& v : r->model->vertices) {
            glm::vec3 p = glm::vec3(world * skin[v.joints[0]] * glm::vec4(v.position, 1));
            box.least = glm::min(box.least, p);
            box.most = glm::max(box.most, p);
        }
    }
    for (engine::Transform* child : go.transform()->children()) Add(*child->gameObject(), box);
}

inline Box OfModels(engine::GameObject& go) {
    Box box;
    Add(go, box);
    return box;
}

}  // namespace prop_bounds
