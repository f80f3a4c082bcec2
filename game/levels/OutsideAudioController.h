#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/scene/Fields.h"

// Crickets chirping now and then, for as long as the street is quiet.
class OutsideAudioController : public engine::Component {
public:
    static constexpr float kMinPause = 0.5f;
    static constexpr float kMaxPause = 4.5f;

    engine::Handle<engine::AudioSource> cricketsSfx;
    bool isPlayingCricketsSfx = true;

    // The chirp under way finishes; no new one starts.
    void StopCricketsSfx() { isPlayingCricketsSfx = false; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    engine::Sequence CricketsLoop();
};
