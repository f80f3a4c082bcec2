#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioMix.h"
#include "engine/core/Subsystem.h"

namespace engine {

class AudioSource;

// Where sound actually goes. The null backend plays nothing; the mixer backend is chosen at
// start-up in the window build.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(AudioSource&) {}
    virtual void Stop(AudioSource&) {}
    virtual void Pause(AudioSource&) {}
    virtual void Resume(AudioSource&) {}
    virtual void Update(const std::vector<AudioSource*>& /*playing*/) {}
    virtual void SetMix(const AudioMix&) {}
};

class AudioSystem : public Subsystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    const std::vector<AudioSource*>& sources() const { return sources_; }

    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // Volumes 0..1; a source plays at its own volume times its category's times the master.
    float masterVolume() const { return mix_.master; }
    void SetMasterVolume(float v);
    float categoryVolume(AudioCategory c) const { return mix_.category[static_cast<size_t>(c)]; }
    void SetCategoryVolume(AudioCategory c, float v);
    const AudioMix& mix() const { return mix_; }

    void LateFrame() override;

private:
    std::vector<AudioSource*> sources_;
    std::unique_ptr<AudioBackend> backend_;
    AudioMix mix_;
};

}  // namespace engine
