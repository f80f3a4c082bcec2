/*
 * Loads clips from their recipes and runs the play, pause and stop states of a source. The source
 * keeps its own clock: the audio system's LateFrame calls Advance, which moves time_ and stops or
 * wraps at the recipe's length, whichever backend is in use. Changes of state are passed on to the
 * backend, and Play first has the system pick the take and its random strays.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ParseJson.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(AudioSource);

namespace {
std::shared_ptr<const void> LoadClip(Assets& assets, const std::string& name, std::string& error) {
    nlohmann::json recipe;
    std::string file = "sounds/" + name + ".json";
    if (!assets.ReadJson(file, recipe, error)) return nullptr;
    float length = 0;
    // Advance finds the end of a clip by this length, so a missing, unreadable, zero or negative
    // one fails the load.
    if (!recipe.is_object() || !recipe.contains("length") || !JsonFloat(recipe["length"], length) || length <= 0) {
        error = file + ": a sound recipe needs a positive \"length\" in seconds";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = length;
    const Runtime* rt = Runtime::CurrentOrNull();
    auto dir = rt && !rt->config().soundsDir.empty() ? rt->config().soundsDir : assets.dir() / "sounds";
    clip->wavFile = dir / (name + ".wav");
    clip->takes.push_back(clip->wavFile);
    // The sound tool has checked the recipe; read what the player hears of its takes, no more.
    const nlohmann::json* takes = recipe.contains("variations") ? &recipe["variations"] : nullptr;
    if (takes && takes->is_object()) {
        // A missing or non-numeric entry counts as 0, which means no extra takes or no stray;
        // other values are clamped to 0..max.
        auto number = [&](const char* key, float max) {
            auto it = takes->find(key);
            return it != takes->end() && it->is_number() ? std::clamp(it->get<float>(), 0.0f, max) : 0.0f;
        };
        int count = static_cast<int>(number("count", 8));
        // The first take is already listed and has no number: a count of 3 adds name_2.wav and
        // name_3.wav, while 0 or 1 adds nothing.
        for (int take = 2; take <= count; ++take) clip->takes.push_back(dir / (name + "_" + std::to_string(take) + ".wav"));
        clip->pitchRange = number("pitch", 0.5f);
        clip->levelRange = number("level", 0.9f);
    }
    return clip;
}
const bool clipsRegistered = [] {
    Assets::RegisterLoader("sounds", typeid(AudioClip), LoadClip);
    return true;
}();
}  // namespace

void AudioSource::Fields(FieldVisitor& v) {
    (void)clipsRegistered;
    v.Field("clip", clip);
    v.Field("volume", volume);
    v.Field("pitch", pitch);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("spatialBlend", spatialBlend);
    v.Field("minDistance", minDistance);
    v.Field("maxDistance", maxDistance);
    v.Field("outputAudioMixerGroup", outputAudioMixerGroup);
}

void AudioSource::Validate(std::vector<std::string>& errors) const {
    AudioCategory unused;
    if (!AudioCategoryOfGroup(outputAudioMixerGroup, unused))
        errors.push_back("outputAudioMixerGroup \"" + outputAudioMixerGroup +
                         "\" is none of Effects, Music, Ambience, Voice");
}

AudioCategory AudioSource::category() const {
    AudioCategory c = AudioCategory::EFFECTS;
    AudioCategoryOfGroup(outputAudioMixerGroup, c);
    return c;
}

void AudioSource::Awake() {
    Rt().audio().Register(this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    Rt().audio().Unregister(this);
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    if (state_ != State::Stopped) Rt().audio().backend().Stop(*this);
    // The take and its strays must be set before the backend's Play, which is handed only the
    // source and can read them through takeFile, playPitch and playLevel.
    take_ = Rt().audio().ChooseTake(*clip, playPitch_, playLevel_);
    time_ = 0;
    state_ = State::Playing;
    Rt().audio().backend().Play(*this);
}

void AudioSource::Stop() {
    // OnDisable and OnDestroy both call Stop; this check keeps the second call from reaching the
    // backend.
    if (state_ == State::Stopped) return;
    state_ = State::Stopped;
    time_ = 0;
    Rt().audio().backend().Stop(*this);
}

void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    Rt().audio().backend().Pause(*this);
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    Rt().audio().backend().Resume(*this);
}

void AudioSource::Advance(float realSeconds) {
    if (state_ != State::Playing || !clip) return;
    // Only the source's own pitch scales the clock. The random stray in playPitch_ is left out, so
    // timing does not depend on it.
    time_ += realSeconds * pitch;
    if (time_ < clip->length) return;
    // Looping keeps the overshoot: at length 2, a step from 1.9 to 2.15 goes on from 0.15 rather
    // than 0.
    if (loop) time_ = clip->length > 0 ? std::fmod(time_, clip->length) : 0;
    else Stop();
}

}  // namespace engine
