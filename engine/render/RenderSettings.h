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
    // The picture's grade after lighting: a tint it is multiplied by, how much colour it keeps,
    // its contrast about mid-grey; then film grain and a darkened rim.
    glm::vec4 gradeTint{1, 1, 1, 1};
    float saturation = 1;
    float contrast = 1;
    float grain = 0.05f;
    float vignette = 0.35f;

    void Fields(FieldVisitor& v) {
        v.Field("ambientLight", ambientLight);
        v.Field("reflectionIntensity", reflectionIntensity);
        v.Field("skyColor", skyColor);
        v.Field("fog", fog);
        v.Field("fogColor", fogColor);
        v.Field("fogDensity", fogDensity);
        v.Field("gradeTint", gradeTint);
        v.Field("saturation", saturation);
        v.Field("contrast", contrast);
        v.Field("grain", grain);
        v.Field("vignette", vignette);
    }
};

}  // namespace engine
