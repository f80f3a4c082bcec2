#pragma once
#include "engine/core/Component.h"

// Menus on a gamepad or the keyboard: the d-pad, the left stick or the arrow keys move between
// buttons, A (or Return, or Space) presses the chosen one, B backs out (of the controls, the
// settings, then the pause menu); a controls cell waiting for a press has them to itself.
// While the player looks about the pad and the keys play instead.
class MenuPadNavigation : public engine::Component {
public:
    static inline engine::Handle<MenuPadNavigation> instance;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Back();
};
