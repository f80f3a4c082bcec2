#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputBindings.h"

namespace engine {

// One place the player binds a control: an action, or one direction of an axis's keys, for one
// kind of device (the keyboard with the mouse, or the gamepad).
struct BindingSlot {
    std::string name;   // an action, or an axis
    int direction = 0;  // 0 for an action; +1 / -1 for the axis's positive / negative keys
    InputDevice device = InputDevice::KeyboardMouse;
    bool operator==(const BindingSlot&) const = default;
};

// The kind of device a control belongs to.
InputDevice DeviceOf(const ActionSource& control);

// The controls the slot holds now, in the bindings' order.
std::vector<ActionSource> SlotControls(const InputBindings& bindings, const BindingSlot& slot);
// Whether the slot can hold the control: one of its device, and a key for an axis direction.
bool SlotTakes(const BindingSlot& slot, const ActionSource& control);

struct Rebound {
    std::optional<BindingSlot> takenFrom;  // the slot that held the control before
    std::vector<ActionSource> givenBack;   // what that slot got instead (nothing: it is left empty)
};

// Makes `control` the slot's one control of its device, beside those of `kept` it already has
// (a key that must stay). Of `slots`, the one that held the control loses it; left with nothing
// of that device, it takes the slot's first old control it can hold: a swap keeps both bound.
Rebound Rebind(InputBindings& bindings, const BindingSlot& slot, const ActionSource& control,
               const std::vector<BindingSlot>& slots, const std::vector<ActionSource>& kept = {});

}  // namespace engine
