#pragma once
#include <string>

namespace engine {

// The clip a layer is fading out of, at its own time; `progress` runs from 0 (all of the old
// pose) to 1 (none of it).
struct ClipFade {
    std::string clip;
    float time = 0;
    float progress = 0;
};

// A component that takes the pose of a named clip: an Animator hands each of its layers' states
// to it by name, at the state's time, with the clip it is fading from (or none). A later layer's
// channels win over an earlier's.
class IClipPose {
public:
    virtual ~IClipPose() = default;
    virtual void PoseClip(int layer, const std::string& clip, float time, const ClipFade* from) = 0;
};

}  // namespace engine
