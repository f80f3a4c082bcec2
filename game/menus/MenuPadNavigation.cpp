/*
 * Turns pad and arrow-key presses into moves, presses and back steps on the UI, once a frame. One
 * instance lives across scenes, and LateUpdate stands aside while the pointer is locked or a
 * controls cell is waiting for its press.
 */
#include "game/menus/MenuPadNavigation.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "engine/ui/EventSystem.h"
#include "game/menus/PauseMenu.h"
#include "game/menus/SettingsMenu.h"

REGISTER_COMPONENT(MenuPadNavigation);

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::KeyCode;
using engine::Rt;

void MenuPadNavigation::Awake() {
    // Every scene brings the persistent controllers; the first one stays for the whole run.
    if (instance && instance.get() != this) {
        // A later copy destroys its whole game object, so anything else on that object goes with
        // it.
        Rt().Destroy(gameObject());
        return;
    }
    instance = this;
    Rt().DontDestroyOnLoad(gameObject());
}

void MenuPadNavigation::LateUpdate() {
    // After every Update: the pointer lock is this frame's, set by whoever looks about.
    const engine::Input& in = Rt().input();
    if (in.cursorLocked()) return;
    if (BindingsMenu::lastToWait && BindingsMenu::lastToWait->ownsInput()) return;
    // One direction survives a frame, the last one written: arrow keys beat the stick, and the
    // stick beats the d-pad. Up is {0, -1}, and a positive LeftY counts as down.
    glm::vec2 way{0};
    if (in.GetGamepadButtonDown(GamepadButton::DPadUp)) way = {0, -1};
    if (in.GetGamepadButtonDown(GamepadButton::DPadDown)) way = {0, 1};
    if (in.GetGamepadButtonDown(GamepadButton::DPadLeft)) way = {-1, 0};
    if (in.GetGamepadButtonDown(GamepadButton::DPadRight)) way = {1, 0};
    if (in.GetGamepadAxisDown(GamepadAxis::LeftY)) way = {0, in.GetGamepadAxis(GamepadAxis::LeftY) > 0 ? 1.0f : -1.0f};
    if (in.GetGamepadAxisDown(GamepadAxis::LeftX)) way = {in.GetGamepadAxis(GamepadAxis::LeftX) > 0 ? 1.0f : -1.0f, 0};
    if (in.GetKeyDown(KeyCode::UpArrow)) way = {0, -1};
    if (in.GetKeyDown(KeyCode::DownArrow)) way = {0, 1};
    if (in.GetKeyDown(KeyCode::LeftArrow)) way = {-1, 0};
    if (in.GetKeyDown(KeyCode::RightArrow)) way = {1, 0};
    if (way != glm::vec2(0)) Rt().ui().Navigate(way, Rt().ui().canvasSize());
    // Moving comes first, so a direction and a press in the same frame act on the newly chosen
    // button.
    if (in.GetGamepadButtonDown(GamepadButton::A) || in.GetKeyDown(KeyCode::Return) || in.GetKeyDown(KeyCode::Space))
        Rt().ui().Submit();
    if (in.GetGamepadButtonDown(GamepadButton::B)) Back();
}

// Each press closes one layer. The return after the first open settings screen keeps the same
// press from also resuming the game.
void MenuPadNavigation::Back() {
    for (SettingsMenu* settings : Rt().FindObjectsOfType<SettingsMenu>()) {
        if (!settings->isOpen()) continue;
        if (settings->bindings() && settings->bindings()->isOpen()) settings->bindings()->Close();
        else settings->Close();
        return;
    }
    if (auto* pause = Rt().FindObjectOfType<PauseMenu>(); pause && pause->paused) pause->Resume();
}
