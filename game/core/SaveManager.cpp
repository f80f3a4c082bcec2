/*
 * Keeps progress and two settings in the engine's key-value store. A save sets its key and then
 * flushes, and a failed flush raises the failure event. Sensitivity and volume are read back
 * through GameSettings, not from the store directly.
 */
#include "game/core/SaveManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/GameSettings.h"

using engine::Log;
using engine::Rt;

void SaveManager::SaveLevel(const std::string& sceneName) {
    Rt().store().SetString(levelKey, sceneName);
    if (Flush()) Log::Info("Saving scene: " + sceneName);
}

std::optional<std::string> SaveManager::LoadLevel() {
    std::string name = Rt().store().GetString(levelKey, "");
    // An empty stored name counts as no saved level.
    if (name.empty()) return std::nullopt;
    return name;
}

bool SaveManager::Flush() {
    if (Rt().store().Flush()) return true;
    OnSaveFailedEvent.Raise();
    return false;
}

void SaveManager::DeleteLevelData() { SaveLevel(""); }

void SaveManager::SaveSensitivity(float sensitivity) {
    Rt().store().SetFloat(sensitivityKey, sensitivity);
    Flush();
    // Raised even if the flush failed, since the new value is already set in the store.
    OnSensitivityChangeEvent.Raise();
}

float SaveManager::LoadSensitivity() { return GameSettings::Get(GameSettings::sensitivity); }

void SaveManager::SaveVolume(float value) {
    Rt().store().SetFloat(volumeKey, value);
    Flush();
    OnVolumeChangeEvent.Raise();
}

float SaveManager::LoadVolume() { return GameSettings::Get(GameSettings::volume); }
