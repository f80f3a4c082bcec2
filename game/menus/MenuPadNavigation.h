#pragma once
#include "engine/core/Component.h"

// Menus on a gamepad: the d-pad or the left stick moves between buttons, A presses the chosen
// one, B backs out (of the settings, then of the pause menu). While the player looks about
// the pad plays instead.
class MenuPadNavigation : public engine::Component {
public:
    static inline engine::Handle<MenuPadNavigation> instance;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Back();
};
