#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Fields.h"

namespace engine {

// A curve on one animated property: "position.x|y|z", "euler.x|y|z", "scale.x|y|z" on the
// transform, or any property a component of the object takes (e.g. "color.a").
struct AnimTrack {
    std::string property;
    std::vector<glm::vec2> keys;  // (time, value), linear between keys
    void Fields(FieldVisitor& v) {
        v.Field("property", property);
        v.Field("keys", keys);
    }
    float Evaluate(float t) const;
};

struct AnimState {
    std::string name;
    float length = 1;
    int layer = 0;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("length", length);
        v.Field("layer", layer);
        v.Field("loop", loop);
        v.Field("tracks", tracks);
    }
};

// Named states with lengths, on layers; each layer starts in its first state.
struct AnimatorController {
    static const char* AssetKind() { return "animators"; }
    std::vector<AnimState> states;
    void Fields(FieldVisitor& v) { v.Field("states", states); }
};

}  // namespace engine
