#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

// A label that tells the player how to act, in the words of the device used last: a tap on a
// phone, a click with the mouse, a button on the pad ("{0}" stands for the pad's A).
class DeviceHint : public engine::Component {
public:
    std::string touch, mouse, gamepad;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::Label> label_;
    std::string padText_;  // `gamepad` with the button named, made once
};
