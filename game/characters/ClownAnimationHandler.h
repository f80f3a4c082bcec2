#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

// The mother-clown's poses, each played from its start.
class ClownAnimationHandler : public engine::Component {
public:
    void AnimateStanding() { Play("Idle"); }
    void AnimateGoofyRunning() { Play("Goofy_Run"); }
    void AnimateDeath() { Play("Death"); }

    void Fields(engine::FieldVisitor& v) override;

private:
    void Play(const std::string& state);
    engine::Handle<engine::Animator> animator;
};
