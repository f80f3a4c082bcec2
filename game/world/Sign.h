#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

// A lit sign with its hum; the scene decides when it plays.
class Sign : public engine::Component {
public:
    engine::Handle<engine::AudioSource> onSfx;

    void StopOnSound() {
        if (onSfx) onSfx->Stop();
    }

    void Fields(engine::FieldVisitor& v) override;
};
