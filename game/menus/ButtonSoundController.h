#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

// The two sounds every menu button shares.
class ButtonSoundController : public engine::Component {
public:
    engine::Handle<engine::AudioSource> hoverSound;
    engine::Handle<engine::AudioSource> clickSound;
    void Fields(engine::FieldVisitor& v) override;
};
