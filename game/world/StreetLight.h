#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

// A street lamp that buzzes from the moment the scene starts.
class StreetLight : public engine::Component {
public:
    engine::Handle<engine::AudioSource> buzzingSfx;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
};
