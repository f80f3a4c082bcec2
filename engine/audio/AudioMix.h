#pragma once
#include <array>
#include <string_view>

namespace engine {

// What a sound is, for the player's volume settings: each category has its own volume, applied
// together with the master volume.
enum class AudioCategory { EFFECTS, MUSIC, AMBIENCE, VOICE };
inline constexpr int kAudioCategoryCount = 4;

// A source names its category by mixer group: "Effects" (or nothing), "Music", "Ambience", "Voice".
bool AudioCategoryOfGroup(std::string_view group, AudioCategory& out);

struct AudioMix {
    float master = 1;
    std::array<float, kAudioCategoryCount> category{1, 1, 1, 1};

    float Gain(AudioCategory c) const { return master * category[static_cast<size_t>(c)]; }
};

}  // namespace engine

namespace engine {

// The room the listener is in, as the reverb hears it: `size` and `damping` 0..1 (a small bright
// kitchen to a big dull hall), `wet` how much of the effects and voices comes back off the
// walls. Outdoors is dry: wet 0.
struct AudioRoom {
    float size = 0;
    float damping = 0.5f;
    float wet = 0;

    bool operator==(const AudioRoom&) const = default;
};

// Categories that sound in the room; music and ambience beds carry their own space.
inline bool SendsToRoom(AudioCategory c) { return c == AudioCategory::EFFECTS || c == AudioCategory::VOICE; }

}  // namespace engine
