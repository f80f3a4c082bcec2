#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

// The mother's eating noise and her scream.
class MotherAudioController : public engine::Component {
public:
    static constexpr float kEatingBurstSeconds = 2;

    // One burst of eating noise; run to its end by the eating states' own sequences.
    engine::Sequence PlayEating();
    void StopEating();
    void StartScreaming();
    void StopScreaming();

    void Fields(engine::FieldVisitor& v) override;

private:
    static engine::Sequence Burst(engine::Handle<engine::AudioSource> sfx);
    engine::Handle<engine::AudioSource> eatingSfx;
    engine::Handle<engine::AudioSource> sfxScreaming;
};
