/*
 * Offers one call per pose, each handing a fixed state name to the private Play, so callers never
 * deal in state names.
 */
#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

// The mother-clown's poses, each played from its start.
class ClownAnimationHandler : public engine::Component {
public:
    // These names have to match the animator's own states; Validate checks all three.
    static constexpr const char* kIdle = "Idle";
    static constexpr const char* kGoofyRun = "Goofy_Run";
    static constexpr const char* kDeath = "Death";

    void AnimateStanding() { Play(kIdle); }
    void AnimateGoofyRunning() { Play(kGoofyRun); }
    void AnimateDeath() { Play(kDeath); }

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

private:
    void Play(const std::string& state);
    engine::Handle<engine::Animator> animator;
};
