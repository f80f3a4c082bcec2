#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A kit video event: identified by a string id, calls back with the kit's answer.
struct AdVideoEvent {
    std::string id;
    std::function<void(const std::string&)> callback;
};

// The publisher's advertising kit. The game relies on no result from any of these.
class IAdKit {
public:
    virtual ~IAdKit() = default;
    virtual void ShowBlackAd() = 0;
    virtual void ShowWhiteAd() = 0;
    virtual void ShowBoxAd() = 0;
    virtual void CreateShortcut() = 0;
    virtual void ShowRewardedVideo(const std::vector<std::string>& args) = 0;
    virtual void RegisterNativeHandler(const std::string& key, std::function<void(const std::string&)> handler) = 0;
    virtual void UnregisterNativeHandler(const std::string& key) = 0;
    virtual void SetLoadingPanelVisible(bool visible) = 0;
    virtual void SetOnScreenLog(bool enabled) = 0;
    virtual AdVideoEvent CreateVideoEvent(GameObject* owner, std::function<void(const std::string&)> callback) = 0;
};

// The desktop stand-in: logs each request and shows nothing.
class LoggingAdKit : public IAdKit {
public:
    void ShowBlackAd() override;
    void ShowWhiteAd() override;
    void ShowBoxAd() override;
    void CreateShortcut() override;
    void ShowRewardedVideo(const std::vector<std::string>& args) override;
    void RegisterNativeHandler(const std::string& key, std::function<void(const std::string&)> handler) override;
    void UnregisterNativeHandler(const std::string& key) override;
    void SetLoadingPanelVisible(bool visible) override;
    void SetOnScreenLog(bool enabled) override;
    AdVideoEvent CreateVideoEvent(GameObject* owner, std::function<void(const std::string&)> callback) override;

private:
    int nextVideoEvent_ = 1;
};

}  // namespace engine
