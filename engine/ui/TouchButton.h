#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// An on-screen button of the input-action layer: held while the pointer (a finger, or the
// mouse on the desktop) is pressed on it. Its look is the Image beside it.
class TouchButton : public Component, public IPointerHandler {
public:
    std::string control;  // the touch button name the bindings use

    void Fields(FieldVisitor& v) override;
    void OnPointerDown(glm::vec2 point) override;
    void OnPointerUp() override;

protected:
    void OnDisable() override;

private:
    bool held_ = false;
};

}  // namespace engine
