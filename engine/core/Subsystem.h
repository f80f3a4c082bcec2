#pragma once

namespace engine {

// A runtime service with its own place in the frame (physics, navigation, animation, audio,
// drawing). Registered with the runtime; called in registration order at each stage.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void FixedStep() {}   // after FixedUpdate, once per fixed step
    virtual void LateFrame() {}   // after LateUpdate
    virtual void Render() {}
    virtual void BeforeSceneUnload() {}
};

}  // namespace engine
