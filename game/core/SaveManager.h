#pragma once
#include <optional>
#include <string>

#include "engine/core/Event.h"

// The game's only access to persistent data: the last level reached, a look sensitivity and
// a volume. Every write is flushed before the call returns.
class SaveManager {
public:
    SaveManager() = delete;

    static inline const std::string levelKey = "LEVEL";
    static inline const std::string sensitivityKey = "SENSITIVITY";
    static inline const std::string volumeKey = "VOLUME";

    static inline engine::Event<> OnSensitivityChangeEvent;
    static inline engine::Event<> OnVolumeChangeEvent;
    // A write did not reach permanent storage (the store has logged why).
    static inline engine::Event<> OnSaveFailedEvent;

    static void SaveLevel(const std::string& sceneName);
    static std::optional<std::string> LoadLevel();
    static void DeleteLevelData();
    static void SaveSensitivity(float sensitivity);
    static float LoadSensitivity();
    static void SaveVolume(float value);
    static float LoadVolume();

private:
    static bool Flush();
};
