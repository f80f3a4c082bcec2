/*
 * Turns each pose request into one animator state name and sends it through a single private call,
 * which does nothing while no animator is set.
 */
#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

// The mother's body poses, each played from its start.
class MotherAnimationHandler : public engine::Component {
public:
    // Playing and validation share these constants, so a name changed here changes for both; it
    // must still match a state in the animator.
    static constexpr const char* kEating = "Eating";
    static constexpr const char* kSit = "Sit";
    static constexpr const char* kStand = "Stand";
    static constexpr const char* kWalking = "Walking";
    static constexpr const char* kSeizure = "SeizureStanding";

    void AnimateEating() { Play(kEating); }
    void AnimateSitting() { Play(kSit); }
    void AnimateStanding() { Play(kStand); }
    void AnimateWalking() { Play(kWalking); }
    void AnimateSeizure() { Play(kSeizure); }

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

private:
    void Play(const std::string& state);
    engine::Handle<engine::Animator> animator;
};
