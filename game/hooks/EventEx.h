#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/AdKit.h"
#include "game/hooks/IUnRegister.h"

namespace engine {
class GameObject;
}

// Wrappers over the kit's native messages and rewarded videos. The first argument of each is
// the caller, kept for call-site symmetry and not used.
class EventEx {
public:
    using Handler = std::function<void(const std::string&)>;

    static std::shared_ptr<IUnRegister> RegisterEvent(const void* obj, const std::string& args, Handler processEvent);
    static std::shared_ptr<IUnRegister> RegisterEvent(const void* obj, engine::GameObject* go, const std::string& args,
                                                      Handler processEvent);
    static void SendVedioEvent(const void* obj, const std::string& eventID);
    static void SendVedioEvent(const void* obj, engine::GameObject* go, const std::string& args);
    static engine::AdVideoEvent RegisterVideoEvent(const void* mono, engine::GameObject* go, Handler CallBack);
    static engine::AdVideoEvent InvokVideoEvent(const void* mono, engine::GameObject* go, Handler CallBack);

    // "{0}{1}": the object's instance identifier in decimal, then the text.
    static std::string KeyFor(engine::GameObject* go, const std::string& args);
};
