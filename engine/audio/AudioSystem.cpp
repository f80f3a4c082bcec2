#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_unique<AudioBackend>()) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::Register(AudioSource* s) { sources_.push_back(s); }
void AudioSystem::Unregister(AudioSource* s) { std::erase(sources_, s); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    backend_->SetMix(mix_);
}

void AudioSystem::SetMasterVolume(float v) {
    mix_.master = std::clamp(v, 0.0f, 1.0f);
    backend_->SetMix(mix_);
}

void AudioSystem::SetCategoryVolume(AudioCategory c, float v) {
    mix_.category[static_cast<size_t>(c)] = std::clamp(v, 0.0f, 1.0f);
    backend_->SetMix(mix_);
}

void AudioSystem::LateFrame() {
    float dt = Runtime::Current().time.unscaledDeltaTime;
    std::vector<AudioSource*> playing;
    for (AudioSource* s : sources_) {
        s->Advance(dt);
        if (s->isPlaying()) playing.push_back(s);
    }
    backend_->Update(playing);
}

}  // namespace engine
