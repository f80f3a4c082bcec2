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
