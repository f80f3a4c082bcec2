#pragma once
#include <string>

namespace engine {

// A component that takes the pose of a named clip: an Animator hands each of its layers' states
// to it by name, at the state's time. A later layer's channels win over an earlier's.
class IClipPose {
public:
    virtual ~IClipPose() = default;
    virtual void PoseClip(int layer, const std::string& clip, float time) = 0;
};

}  // namespace engine
