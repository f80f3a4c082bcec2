#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

// One footstep after another while the player walks, spaced by the clip plus a pause. The floor
// under the player (its FloorSurface) picks the set: wood, tile, or the street's for anything
// else; within a set the steps are chosen at random.
class Footsteps : public engine::Component {
public:
    std::vector<engine::Handle<engine::AudioSource>> sfxOutside;
    std::vector<engine::Handle<engine::AudioSource>> sfxWood;
    std::vector<engine::Handle<engine::AudioSource>> sfxTile;
    bool playFootsteps = false;
    float footstepTimer = 0;
    static constexpr float footstepDelay = 0.3f;
    static constexpr float floorRayLength = 3;

    void StartFootsteps();
    void StopAll() { playFootsteps = false; }
    const std::vector<engine::Handle<engine::AudioSource>>& GetFootstepSfx() const;

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

protected:
    void Update() override;
};
