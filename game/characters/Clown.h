#pragma once
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "game/characters/ClownScare.h"

// A scripted jump scare: shows up at its start spot, dashes ahead honking and vanishes.
class Clown : public engine::Component {
public:
    static constexpr float kRunSpeed = 8;
    static constexpr float kRunSeconds = 2;
    static constexpr const char* kGoofyRun = "Goofy_Run";
    static constexpr float kHornDelay = 0.5f;

    engine::Handle<engine::Transform> spawnPositionGoofyRun;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::AudioSource> sfxHorn;

    void Scare(ClownScare scare);
    // The run itself, not started yet: the caller starts it on this clown.
    engine::Sequence StartGoofyRunForward();

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

private:
    engine::Sequence Horn();
};
