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

// How long a model takes to fade from one state's clip into another's; `from` empty: any state.
struct AnimTransition {
    std::string from, to;
    float blend = 0;
    void Fields(FieldVisitor& v) {
        v.Field("from", from);
        v.Field("to", to);
        v.Field("blend", blend);
    }
};

// Named states with lengths, on layers; each layer starts in its first state. A state that
// starts takes over the model's pose over `blend` seconds (0: at once), or over its transition's.
// The fade is the pose's alone: the new state is current, and timed, from the moment it plays.
struct AnimatorController {
    static const char* AssetKind() { return "animators"; }
    std::vector<AnimState> states;
    float blend = 0;
    std::vector<AnimTransition> transitions;
    void Fields(FieldVisitor& v) {
        v.Field("states", states);
        v.Field("blend", blend);
        v.Field("transitions", transitions);
    }
    // The first transition that matches, else `blend`.
    float BlendFor(const std::string& from, const std::string& to) const {
        for (const AnimTransition& t : transitions)
            if (t.to == to && (t.from.empty() || t.from == from)) return t.blend;
        return blend;
    }
};

}  // namespace engine
