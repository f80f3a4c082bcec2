#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <glm/glm.hpp>

#include "engine/audio/AudioSystem.h"

namespace engine::sdl {

// Sound sources on SDL_mixer channels. Volume, pan and distance fall-off are set every frame
// from the source and the listener (the main camera); a pitch other than 1 plays a resampled
// copy of the clip, made once per clip and pitch.
class MixerAudio : public AudioBackend {
public:
    // Opens the sound device; null (and the reason) when there is none.
    static std::unique_ptr<MixerAudio> Open(std::string& error);
    ~MixerAudio() override;

    void Play(AudioSource& s) override;
    void Stop(AudioSource& s) override;
    void Pause(AudioSource& s) override;
    void Resume(AudioSource& s) override;
    void Update(const std::vector<AudioSource*>& playing) override;
    void SetMix(const AudioMix& mix) override { mix_ = mix; }

    // What one positional source sounds like from the listener: gain 0..1, pan -1 (left)..1.
    static std::pair<float, float> Spatialise(const AudioSource& s, bool haveListener, const glm::mat4& listener);

private:
    MixerAudio() = default;
    Mix_Chunk* Chunk(const std::string& file, const std::string& name, int pitch);
    bool Owns(const AudioSource& s) const;

    std::map<std::pair<std::string, int>, Mix_Chunk*> chunks_;  // (file, pitch in hundredths)
    std::vector<const AudioSource*> owners_;                    // by channel
    int frequency_ = 44100, channels_ = 2;
    AudioMix mix_;
};

}  // namespace engine::sdl
