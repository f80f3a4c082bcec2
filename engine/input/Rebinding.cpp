/*
 * Puts a control into a slot, takes it from another slot that held it, and offers that slot a
 * replacement if it was left with nothing. A slot with direction 0 is one device's controls for an
 * action; any other direction is one side of an axis's key pairs. Slots are read as flat lists of
 * controls and written back from such lists, so swapping works the same for both forms. The
 * caller's bindings are changed in place.
 */
#include "engine/input/Rebinding.h"

#include <algorithm>

namespace engine {

namespace {
// The other fields keep their defaults, as they do in a key source read from a file. Equality
// compares every field, so a stray value here would stop Contains from finding a match.
ActionSource KeySource(KeyCode key) {
    ActionSource s;
    s.kind = ActionSource::Kind::Key;
    s.key = key;
    return s;
}

// Returns a reference, so callers can clear or set that side in place.
KeyCode& DirectionKey(AxisSource& s, int direction) { return direction > 0 ? s.positive : s.negative; }

bool Contains(const std::vector<ActionSource>& list, const ActionSource& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// A pair of keys with neither key left means nothing.
void DropEmptyPairs(std::vector<AxisSource>& sources) {
    std::erase_if(sources, [](const AxisSource& s) {
        return s.kind == AxisSource::Kind::Keys && s.positive == KeyCode::None && s.negative == KeyCode::None;
    });
}

void Remove(InputBindings& b, const BindingSlot& slot, const ActionSource& control) {
    if (slot.direction == 0) {
        std::erase(b.actions[slot.name], control);
        return;
    }
    auto& sources = b.axes[slot.name];
    // Clears just the slot's side of a pair: taking D from a D/A pair leaves A working for the
    // other direction.
    for (AxisSource& s : sources)
        if (s.kind == AxisSource::Kind::Keys && DirectionKey(s, slot.direction) == control.key)
            DirectionKey(s, slot.direction) = KeyCode::None;
    DropEmptyPairs(sources);
}

// The slot's controls become `controls` (all of its device); the others stay as they were.
void Replace(InputBindings& b, const BindingSlot& slot, const std::vector<ActionSource>& controls) {
    if (slot.direction == 0) {
        auto& sources = b.actions[slot.name];
        auto first = std::find_if(sources.begin(), sources.end(),
                                  [&](const ActionSource& s) { return DeviceOf(s) == slot.device; });
        // The position is kept as an index because erasing invalidates the iterator. If the device
        // had no control, this is the list's size and the new ones go to the end. For [Space, pad
        // A, Enter] and the new key K, the index is 0 and the result is [K, pad A].
        size_t at = static_cast<size_t>(first - sources.begin());
        std::erase_if(sources, [&](const ActionSource& s) { return DeviceOf(s) == slot.device; });
        // Where the device's first control was, so the file reads in the same order.
        sources.insert(sources.begin() + static_cast<std::ptrdiff_t>(std::min(at, sources.size())), controls.begin(),
                       controls.end());
        return;
    }
    auto& sources = b.axes[slot.name];
    // Keys fill the existing pairs in order, which keeps each pair's scale and its other side;
    // sides left over are cleared, and extra keys get new pairs of scale 1. Putting only L on the
    // positive side of D/A and Right/Left gives L/A and a lone Left.
    size_t next = 0;
    for (AxisSource& s : sources) {
        if (s.kind != AxisSource::Kind::Keys) continue;
        DirectionKey(s, slot.direction) = next < controls.size() ? controls[next++].key : KeyCode::None;
    }
    for (; next < controls.size(); ++next) {
        AxisSource pair;
        DirectionKey(pair, slot.direction) = controls[next].key;
        sources.push_back(pair);
    }
    DropEmptyPairs(sources);
}
}  // namespace

InputDevice DeviceOf(const ActionSource& control) {
    switch (control.kind) {
        case ActionSource::Kind::Key:
        case ActionSource::Kind::MouseButton: return InputDevice::KeyboardMouse;
        case ActionSource::Kind::TouchButton: return InputDevice::Touch;
        default: return InputDevice::Gamepad;
    }
}

std::vector<ActionSource> SlotControls(const InputBindings& bindings, const BindingSlot& slot) {
    std::vector<ActionSource> out;
    if (slot.direction == 0) {
        if (auto it = bindings.actions.find(slot.name); it != bindings.actions.end())
            for (const ActionSource& s : it->second)
                if (DeviceOf(s) == slot.device) out.push_back(s);
        return out;
    }
    // Axis directions are made of keys alone, so a slot of another device has no controls to show.
    if (slot.device != InputDevice::KeyboardMouse) return out;
    if (auto it = bindings.axes.find(slot.name); it != bindings.axes.end())
        for (const AxisSource& s : it->second) {
            KeyCode key = slot.direction > 0 ? s.positive : s.negative;
            if (s.kind == AxisSource::Kind::Keys && key != KeyCode::None) out.push_back(KeySource(key));
        }
    return out;
}

bool SlotTakes(const BindingSlot& slot, const ActionSource& control) {
    if (DeviceOf(control) != slot.device) return false;
    // A mouse button belongs to the same device as the keys but cannot be one side of an axis.
    return slot.direction == 0 || control.kind == ActionSource::Kind::Key;
}

// If the slot cannot take the control, the bindings stay unchanged and the result is empty. With
// Jump on Space and Fire on F, putting F on Jump takes it from Fire, gives Fire Space in return
// and leaves Jump with F.
Rebound Rebind(InputBindings& bindings, const BindingSlot& slot, const ActionSource& control,
               const std::vector<BindingSlot>& slots, const std::vector<ActionSource>& kept) {
    Rebound result;
    if (!SlotTakes(slot, control)) return result;
    // A copy taken before any change, since both the control handed back and the slot's new list
    // are chosen from it.
    const std::vector<ActionSource> old = SlotControls(bindings, slot);
    for (const BindingSlot& other : slots) {
        if (other == slot || !Contains(SlotControls(bindings, other), control)) continue;
        result.takenFrom = other;
        Remove(bindings, other, control);
        // The other slot still has a control of its own, so it gets nothing in return.
        if (!SlotControls(bindings, other).empty()) break;
        // Hands over at most one control: the first that the slot is giving up and the other can
        // take. If none fits, the other slot stays empty.
        for (const ActionSource& s : old)
            if (s != control && !Contains(kept, s) && SlotTakes(other, s)) {
                result.givenBack.push_back(s);
                break;
            }
        Replace(bindings, other, result.givenBack);
        break;
    }
    std::vector<ActionSource> now;
    for (const ActionSource& s : old)
        if (Contains(kept, s)) now.push_back(s);
    // The control may already be among the kept ones; the check stops it from being listed twice.
    if (!Contains(now, control)) now.push_back(control);
    Replace(bindings, slot, now);
    return result;
}

}  // namespace engine
