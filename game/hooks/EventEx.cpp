/*
 * Turns calls with a text key or an object into ad kit calls. Registering a native handler returns
 * a handle whose action removes that handler by the same key. Videos are requested by event id,
 * either given directly or built by KeyFor.
 */
#include "game/hooks/EventEx.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/hooks/MonoEventUnRegister.h"

using engine::Rt;

namespace {
class KitUnRegister : public IUnRegister {
public:
    void UnRegisterWhenGameObjectDestroyed(engine::GameObject* go) override {
        // With no object nothing is tied, and the handler stays until the action is run by hand.
        if (!go) return;
        go->AddComponent<MonoEventUnRegister>()->OnInit(UnRegisterEvent);
    }
};

std::shared_ptr<IUnRegister> RegisterKitHandler(const std::string& key, EventEx::Handler handler) {
    Rt().adKit().RegisterNativeHandler(key, std::move(handler));
    auto handle = std::make_shared<KitUnRegister>();
    // The key is captured by copy, since the action may run long after this call.
    handle->UnRegisterEvent = [key] { Rt().adKit().UnregisterNativeHandler(key); };
    return handle;
}
}  // namespace

std::string EventEx::KeyFor(engine::GameObject* go, const std::string& args) {
    // Object 42 with "coin" gives "42coin"; a null object gives "0coin".
    return std::to_string(go ? go->GetInstanceID() : 0) + args;
}

std::shared_ptr<IUnRegister> EventEx::RegisterEvent(const void*, const std::string& args, Handler processEvent) {
    return RegisterKitHandler(args, std::move(processEvent));
}

std::shared_ptr<IUnRegister> EventEx::RegisterEvent(const void*, engine::GameObject* go, const std::string& args,
                                                    Handler processEvent) {
    return RegisterKitHandler(KeyFor(go, args), std::move(processEvent));
}

void EventEx::SendVedioEvent(const void*, const std::string& eventID) { Rt().adKit().ShowRewardedVideo({eventID}); }

void EventEx::SendVedioEvent(const void*, engine::GameObject* go, const std::string& args) {
    Rt().adKit().ShowRewardedVideo({KeyFor(go, args)});
}

engine::AdVideoEvent EventEx::RegisterVideoEvent(const void*, engine::GameObject* go, Handler CallBack) {
    return Rt().adKit().CreateVideoEvent(go, std::move(CallBack));
}

engine::AdVideoEvent EventEx::InvokVideoEvent(const void* mono, engine::GameObject* go, Handler CallBack) {
    // The event is created first because its id is what the video is requested with.
    engine::AdVideoEvent e = RegisterVideoEvent(mono, go, std::move(CallBack));
    SendVedioEvent(mono, e.id);
    return e;
}
