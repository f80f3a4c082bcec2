#pragma once
#include "engine/audio/AudioMix.h"
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {

// The room of a scene for the reverb (one a scene; the last one enabled wins). A scene without
// one is outdoors, dry.
class AudioReverb : public Component {
public:
    float roomSize = 0.5f;
    float damping = 0.5f;
    float wet = 0.3f;

    AudioRoom room() const { return {roomSize, damping, wet}; }
    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
