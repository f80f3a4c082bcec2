/*
 * Keeps the lists of sources and rooms and passes the mix, the room and the playing sources to the
 * backend. Volume changes go out at once; LateFrame advances the clocks, then sends a changed room
 * and the list of what still plays. The lists hold plain pointers, so sources and rooms must take
 * themselves out before they die.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioReverb.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_unique<AudioBackend>()) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::Register(AudioSource* s) { sources_.push_back(s); }
void AudioSystem::Unregister(AudioSource* s) { std::erase(sources_, s); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    // A new backend has heard none of the earlier settings, and LateFrame sends the room only when
    // it changes.
    backend_->SetMix(mix_);
    backend_->SetRoom(room_);
}

void AudioSystem::SetMasterVolume(float v) {
    mix_.master = std::clamp(v, 0.0f, 1.0f);
    backend_->SetMix(mix_);
}

void AudioSystem::SetCategoryVolume(AudioCategory c, float v) {
    mix_.category[static_cast<size_t>(c)] = std::clamp(v, 0.0f, 1.0f);
    backend_->SetMix(mix_);
}

size_t AudioSystem::ChooseTake(const AudioClip& clip, float& pitch, float& level) {
    size_t count = std::max<size_t>(1, clip.takes.size()), take = 0;
    if (count > 1) {
        auto last = lastTake_.find(clip.name);
        // One of the others: a random step of 1..count-1 away from the last.
        take = last == lastTake_.end() ? static_cast<size_t>(random_.Range(0, static_cast<int>(count)))
                                       : (last->second + static_cast<size_t>(random_.Range(1, static_cast<int>(count)))) % count;
        lastTake_[clip.name] = take;
    }
    pitch = 1 + random_.Range(-clip.pitchRange, clip.pitchRange);
    level = 1 + random_.Range(-clip.levelRange, clip.levelRange);
    return take;
}

void AudioSystem::LateFrame() {
    float dt = Runtime::Current().time.unscaledDeltaTime;
    playing_.clear();
    for (AudioSource* s : sources_) {
        s->Advance(dt);
        // Asked after Advance, so a clip that has just ended is not handed to the backend.
        if (s->isPlaying()) playing_.push_back(s);
    }
    AudioRoom room = rooms_.empty() ? AudioRoom{} : rooms_.back()->room();
    if (!(room == room_)) backend_->SetRoom(room_ = room);
    backend_->Update(playing_);
}

}  // namespace engine
