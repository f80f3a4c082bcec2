/*
 * Keeps one audio controller alive across scenes, passes the saved volumes to the audio system and
 * plays detached one-shot sounds. Awake claims the shared instance and applies the volumes once;
 * later changes arrive through two events that both rerun ApplyVolume. Update works apart from
 * that, driving the fader of ambience sources from the fade cover, so a fade leaves the category
 * volumes alone.
 */
#include "game/core/AudioController.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "game/core/GameSettings.h"
#include "game/core/SaveManager.h"

REGISTER_COMPONENT(AudioController);

using engine::Log;
using engine::Rt;

void AudioController::Awake() {
    // A second controller removes its whole object and returns before subscribing, so the first
    // one stays in charge.
    if (instance) {
        Rt().Destroy(gameObject());
        return;
    }
    instance = this;
    Rt().DontDestroyOnLoad(gameObject());
    // The saved volume is the master volume of the whole game.
    ApplyVolume();
    // Bound to this component's lifetime.
    SaveManager::OnVolumeChangeEvent.Subscribe(this, &AudioController::ApplyVolume);
    GameSettings::OnChanged.Subscribe(this, &AudioController::ApplyVolume);
}

void AudioController::Fields(engine::FieldVisitor& v) { v.Field("fadeCover", fadeCover); }

void AudioController::Update() {
    // A cover alpha of 0.25 gives a fader of 0.75; with no cover set, ambience stays at full.
    float clear = fadeCover ? 1 - std::clamp(fadeCover->color.a, 0.0f, 1.0f) : 1;
    for (engine::AudioSource* s : Rt().audio().sources())
        if (s->category() == engine::AudioCategory::AMBIENCE) s->fader = clear;
}

void AudioController::ApplyVolume() {
    engine::AudioSystem& audio = Rt().audio();
    audio.SetMasterVolume(SaveManager::LoadVolume());
    float effects = GameSettings::Get(GameSettings::effectsVolume);
    audio.SetCategoryVolume(engine::AudioCategory::MUSIC, GameSettings::Get(GameSettings::musicVolume));
    for (auto c : {engine::AudioCategory::EFFECTS, engine::AudioCategory::AMBIENCE, engine::AudioCategory::VOICE})
        audio.SetCategoryVolume(c, effects);
}

void AudioController::PlaySound(engine::AudioSource* originalSource) {
    if (!originalSource || !originalSource->clip) {
        Log::Warning("PlaySound called without a sound to play");
        return;
    }
    const engine::AudioClip& clip = *originalSource->clip;
    engine::GameObject* temp = Rt().CreateObject("TempAudio_" + clip.name);
    temp->transform()->setPosition(originalSource->transform()->position());
    auto* source = temp->AddComponent<engine::AudioSource>();
    // The settings are copied at this moment, so later changes to the original's volume or pitch
    // do not reach the sound already playing.
    source->clip = originalSource->clip;
    source->volume = originalSource->volume;
    source->pitch = originalSource->pitch;
    source->spatialBlend = originalSource->spatialBlend;
    source->outputAudioMixerGroup = originalSource->outputAudioMixerGroup;
    source->Play();
    Rt().Destroy(temp, clip.length);
    Log::Info("Playing sound from temporary object before destroying " + originalSource->gameObject()->name());
}
