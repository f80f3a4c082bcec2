/*
 * Shows a caption when a sound with an entry in the caption table starts. Awake loads the table by
 * clip name; Update compares the sources playing now with those of the frame before, writes the
 * caption for a newcomer and counts down until the label is cleared. One label serves all sounds,
 * so a later caption replaces the earlier one and restarts the time.
 */
#include "game/player/SoundCaptions.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Registry.h"
#include "game/core/GameSettings.h"

REGISTER_COMPONENT(SoundCaptions);

using engine::AudioSource;
using engine::Rt;

void SoundCaptions::Fields(engine::FieldVisitor& v) { v.Field("showFor", showFor); }

void SoundCaptions::Awake() {
    label_ = GetComponent<engine::Label>();
    if (label_) label_->text = "";
    nlohmann::json doc;
    std::string error;
    if (!Rt().assets().ReadJson("captions/sounds.json", doc, error)) {
        engine::Log::Warning("No sound captions: " + error);
        return;
    }
    const nlohmann::json table = doc.value("captions", nlohmann::json::object());
    for (auto& [clip, text] : table.items())
        if (text.is_string()) captions_[clip] = text.get<std::string>();
}

void SoundCaptions::Update() {
    std::vector<engine::Handle<AudioSource>>& now = now_;
    now.clear();
    bool on = GameSettings::On(GameSettings::captions);
    for (AudioSource* s : Rt().audio().sources()) {
        // A source that is not playing drops out of the list and counts as new when it plays
        // again.
        if (s->state() != AudioSource::State::Playing || !s->clip) continue;
        now.emplace_back(s);
        bool wasPlaying = std::any_of(playing_.begin(), playing_.end(), [s](auto& h) { return h.get() == s; });
        auto caption = captions_.find(s->clip->name);
        if (wasPlaying || !on || caption == captions_.end() || !label_) continue;
        label_->text = caption->second;
        left_ = showFor;
    }
    std::swap(playing_, now_);
    if (left_ <= 0) return;
    // Unscaled time lets a caption run out even while game time is slowed or stopped.
    left_ -= Rt().time.unscaledDeltaTime;
    if ((left_ <= 0 || !on) && label_) {
        label_->text = "";
        left_ = 0;
    }
}
