#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

// Plays one-shot sounds on temporary objects of their own, so a sound outlives the object
// that was switched off, put away or destroyed while playing it.
class AudioController : public engine::Component {
public:
    static inline engine::Handle<AudioController> instance;

    // Plays `originalSource`'s clip once from where that source stands, detached from it.
    void PlaySound(engine::AudioSource* originalSource);

protected:
    void Awake() override;

private:
    void ApplyVolume();
};
