#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

// The mother's body poses, each played from its start.
class MotherAnimationHandler : public engine::Component {
public:
    void AnimateEating() { Play("Eating"); }
    void AnimateSitting() { Play("Sit"); }
    void AnimateStanding() { Play("Stand"); }
    void AnimateWalking() { Play("Walking"); }
    void AnimateSeizure() { Play("SeizureStanding"); }

    void Fields(engine::FieldVisitor& v) override;

private:
    void Play(const std::string& state);
    engine::Handle<engine::Animator> animator;
};
