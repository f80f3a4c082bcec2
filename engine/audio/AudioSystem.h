#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMix.h"
#include "engine/core/Random.h"
#include "engine/core/Subsystem.h"

namespace engine {

class AudioReverb;
class AudioSource;
struct AudioClip;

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
    virtual void SetRoom(const AudioRoom&) {}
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

    // A take of `clip` for the next play, never the one played last when there are others, and
    // its random pitch and level factors. Sound has its own generator, so game logic seeded
    // the same way stays the same whatever is heard.
    size_t ChooseTake(const AudioClip& clip, float& pitch, float& level);

    // Rooms of the scenes for the reverb; the last one enabled is where the listener is.
    void AddRoom(AudioReverb* r) { rooms_.push_back(r); }
    void RemoveRoom(AudioReverb* r) { std::erase(rooms_, r); }
    const AudioRoom& room() const { return room_; }

    void LateFrame() override;

private:
    std::vector<AudioSource*> sources_;
    std::vector<AudioReverb*> rooms_;
    AudioRoom room_;
    std::vector<AudioSource*> playing_;  // this frame's, in storage kept from frame to frame
    std::unique_ptr<AudioBackend> backend_;
    AudioMix mix_;
    Random random_;
    std::map<std::string, size_t> lastTake_;  // by clip name
};

}  // namespace engine
