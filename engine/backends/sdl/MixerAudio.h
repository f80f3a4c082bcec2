#pragma once
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <glm/glm.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Reverb.h"

namespace engine::sdl {

// Sound sources on SDL_mixer channels. Volume, pan and distance fall-off are set every frame
// from the source and the listener (the main camera); a pitch other than 1 plays a resampled
// copy of the clip, made once per clip and pitch. Effects and voices also feed the room's
// reverb: each channel adds what it plays to a send, which the reverb turns into reflections
// mixed into the output after all channels.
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
    void SetRoom(const AudioRoom& room) override;

    // Run by the mixer on the sound thread (a test may call them under SDL_LockAudio): one
    // channel's samples into the send, then the send's reflections into the finished mix.
    static void Send(int channel, void* stream, int bytes, void* self);
    static void MixRoom(void* self, Uint8* stream, int bytes);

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
    bool reverbReady_ = false;                       // 16-bit stereo output: the reverb can run
    Reverb reverb_;
    AudioRoom room_;                                 // read on the sound thread under its lock
    std::vector<float> send_;                        // mono, one sample a frame of the device buffer
    std::array<size_t, 32> sendAt_{};                // where each channel's next samples go
    std::array<std::atomic<float>, 32> sendGain_{};  // per channel: its volume into the room
};

}  // namespace engine::sdl
