#pragma once
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

// The mother's chair: rocks with its creak until the story stops it.
class RockingChair : public engine::Component {
public:
    static constexpr const char* kRocking = "Anim_Rocking";
    static constexpr const char* kIdle = "RockingChair_Idle";
    float rockingSpeed = 1;
    engine::Handle<engine::AudioSource> rockSfx;

    void StartRocking();
    // The animation speed stays at rockingSpeed.
    void StopRocking();

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

protected:
    void Awake() override;
    void Start() override { StartRocking(); }

private:
    engine::Handle<engine::Animator> animator;
};
