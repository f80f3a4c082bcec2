#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

// The mother-clown's laugh.
class MotherClownAudioController : public engine::Component {
public:
    // One laugh, as long as its clip; run to its end by the chase.
    engine::Sequence PlayLaugh();
    void StopLaughing();

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

private:
    static engine::Sequence Laugh(engine::Handle<engine::AudioSource> sfx);
    engine::Handle<engine::AudioSource> sfxLaughing;
};
