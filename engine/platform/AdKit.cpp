/*
 * Turns each advertising request into one log line and shows nothing, so the game runs the same
 * calls with no kit behind them. No callback is ever called from here: a native handler is dropped
 * as soon as it is registered, and a video callback goes straight back to the caller inside its
 * event.
 */
#include "engine/platform/AdKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void LoggingAdKit::ShowBlackAd() { Log::Info("[ad kit] show black advert"); }
void LoggingAdKit::ShowWhiteAd() { Log::Info("[ad kit] show white advert"); }
void LoggingAdKit::ShowBoxAd() { Log::Info("[ad kit] show box advert"); }
void LoggingAdKit::CreateShortcut() { Log::Info("[ad kit] create home-screen shortcut"); }

void LoggingAdKit::ShowRewardedVideo(const std::vector<std::string>& args) {
    std::string joined;
    for (auto& a : args) joined += (joined.empty() ? "" : ", ") + a;
    Log::Info("[ad kit] show rewarded video [" + joined + "]");
}

void LoggingAdKit::RegisterNativeHandler(const std::string& key, std::function<void(const std::string&)>) {
    Log::Info("[ad kit] register native handler " + key);
}

void LoggingAdKit::UnregisterNativeHandler(const std::string& key) { Log::Info("[ad kit] unregister native handler " + key); }

void LoggingAdKit::SetLoadingPanelVisible(bool visible) {
    Log::Info(std::string("[ad kit] loading panel ") + (visible ? "shown" : "hidden"));
}

void LoggingAdKit::SetOnScreenLog(bool enabled) {
    Log::Info(std::string("[ad kit] on-screen log ") + (enabled ? "on" : "off"));
}

// Ids count up from 1 for each kit object: "video1", then "video2". A null owner is allowed and is
// logged as "nothing".
AdVideoEvent LoggingAdKit::CreateVideoEvent(GameObject* owner, std::function<void(const std::string&)> callback) {
    AdVideoEvent e{"video" + std::to_string(nextVideoEvent_++), std::move(callback)};
    Log::Info("[ad kit] create video event " + e.id + " for " + (owner ? owner->name() : std::string("nothing")));
    return e;
}

}  // namespace engine
