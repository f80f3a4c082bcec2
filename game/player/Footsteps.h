#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

// One random footstep after another while the player walks, spaced by the clip plus a pause.
class Footsteps : public engine::Component {
public:
    std::vector<engine::Handle<engine::AudioSource>> sfxOutside;
    bool playFootsteps = false;
    float footstepTimer = 0;
    static constexpr float footstepDelay = 0.3f;

    void StartFootsteps();
    void StopAll() { playFootsteps = false; }
    const std::vector<engine::Handle<engine::AudioSource>>& GetFootstepSfx() const { return sfxOutside; }

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

protected:
    void Update() override;
};
