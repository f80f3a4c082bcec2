#pragma once
#include <functional>

namespace engine {
class GameObject;
}

// An unregister handle: runs its action when asked, or when a tied object is destroyed.
class IUnRegister {
public:
    virtual ~IUnRegister() = default;
    std::function<void()> UnRegisterEvent;
    // Ties the unregistering to `go`'s destruction.
    virtual void UnRegisterWhenGameObjectDestroyed(engine::GameObject* go) = 0;
};
