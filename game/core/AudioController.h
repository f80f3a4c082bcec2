#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

// Plays one-shot sounds on temporary objects of their own, so a sound outlives the object
// that was switched off, put away or destroyed while playing it. Also fades each place's bed of
// ambience with the screen: as the fade cover darkens the bed falls silent, as it clears the
// bed comes up.
class AudioController : public engine::Component {
public:
    static inline engine::Handle<AudioController> instance;

    engine::Handle<engine::Image> fadeCover;

    // Plays `originalSource`'s clip once from where that source stands, detached from it.
    void PlaySound(engine::AudioSource* originalSource);

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void ApplyVolume();
};
