#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMix.h"
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {

// A sound source on a scene object. Playback position advances in real time scaled by pitch;
// a clip that is not looping stops at its end.
class AudioSource : public Component {
public:
    enum class State { Stopped, Playing, Paused };

    AssetRef<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    float spatialBlend = 0;  // 0: flat, 1: positional
    float minDistance = 1;
    float maxDistance = 25;
    std::string outputAudioMixerGroup;  // its category: see AudioCategoryOfGroup

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return state_ == State::Playing; }
    State state() const { return state_; }
    float time() const { return time_; }
    AudioCategory category() const;
    // What this play sounds like: the take of the clip, its pitch and the random stray of its
    // level, chosen at Play.
    const std::filesystem::path& takeFile() const {
        return take_ < clip->takes.size() ? clip->takes[take_] : clip->wavFile;
    }
    float playPitch() const { return pitch * playPitch_; }
    float playLevel() const { return playLevel_; }
    float fader = 1;  // set by the game, e.g. to fade a place's ambience with the screen
    int backendVoice = -1;  // owned by the audio backend

    void Fields(FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;
    void Advance(float realSeconds);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    State state_ = State::Stopped;
    float time_ = 0;
    size_t take_ = 0;
    float playPitch_ = 1, playLevel_ = 1;
};

}  // namespace engine
