#pragma once
#include <glm/glm.hpp>

#include "engine/scene/Fields.h"

namespace engine {

// Per-scene lighting environment, read from the scene file's "render" block.
struct RenderSettings {
    glm::vec4 ambientLight{0.2f, 0.2f, 0.22f, 1};
    float reflectionIntensity = 1;
    glm::vec4 skyColor{0.05f, 0.05f, 0.08f, 1};
    bool fog = false;
    glm::vec4 fogColor{0.02f, 0.02f, 0.04f, 1};
    float fogDensity = 0.05f;

    void Fields(FieldVisitor& v) {
        v.Field("ambientLight", ambientLight);
        v.Field("reflectionIntensity", reflectionIntensity);
        v.Field("skyColor", skyColor);
        v.Field("fog", fog);
        v.Field("fogColor", fogColor);
        v.Field("fogDensity", fogDensity);
    }
};

}  // namespace engine
