#pragma once
#include <functional>

#include "engine/core/Component.h"

// Runs the unregister action it holds when its object is destroyed.
class MonoEventUnRegister : public engine::Component {
public:
    std::function<void()> UnRegisterEvent;
    void OnInit(std::function<void()> action) { UnRegisterEvent = std::move(action); }

protected:
    void OnDestroy() override;
};
