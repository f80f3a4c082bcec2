/*
 * Maps a mixer group's name to its volume category by an exact, case-sensitive search of a small
 * fixed table.
 */
#include "engine/audio/AudioMix.h"

namespace engine {

bool AudioCategoryOfGroup(std::string_view group, AudioCategory& out) {
    static constexpr std::pair<std::string_view, AudioCategory> kGroups[] = {{"", AudioCategory::EFFECTS},
                                                                            {"Effects", AudioCategory::EFFECTS},
                                                                            {"Music", AudioCategory::MUSIC},
                                                                            {"Ambience", AudioCategory::AMBIENCE},
                                                                            {"Voice", AudioCategory::VOICE}};
    for (auto [name, category] : kGroups)
        if (group == name) {
            out = category;
            return true;
        }
    // An unknown name leaves `out` as it was, which is how AudioSource::category keeps its EFFECTS
    // default.
    return false;
}

}  // namespace engine
