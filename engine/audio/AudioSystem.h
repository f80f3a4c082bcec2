#pragma once
#include <memory>
#include <vector>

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
    virtual void SetMasterVolume(float) {}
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
    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float v);

    void LateFrame() override;

private:
    std::vector<AudioSource*> sources_;
    std::unique_ptr<AudioBackend> backend_;
    float masterVolume_ = 1;
};

}  // namespace engine
