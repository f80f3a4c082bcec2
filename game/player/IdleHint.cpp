#include "game/player/IdleHint.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(IdleHint);

namespace {
// How the player starts walking on each device: a tap, a mouse click, the pad's A.
const char* const kTapHint = "点击开始移动";
const char* const kClickHint = "单击鼠标开始移动";
const char* const kPadHint = "按 {0} 开始移动";

// Asked every idle frame: made once, so a steady frame allocates nothing.
const std::string& HintFor(engine::InputDevice device) {
    static const std::string tap = kTapHint, click = kClickHint, pad = [] {
        std::string hint = kPadHint;
        return hint.replace(hint.find("{0}"), 3, engine::GamepadButtonName(engine::GamepadButton::A));
    }();
    switch (device) {
        case engine::InputDevice::Touch: return tap;
        case engine::InputDevice::Gamepad: return pad;
        case engine::InputDevice::KeyboardMouse: break;
    }
    return click;
}
}  // namespace

void IdleHint::Fields(engine::FieldVisitor& v) { v.Field("player", player, engine::Required); }

void IdleHint::Awake() {
    label_ = GetComponent<engine::Label>();
    if (label_) label_->setEnabled(false);
}

void IdleHint::Update() {
    if (!label_) return;
    auto* state = player ? player->fsm.CurrentState() : nullptr;
    bool idle = state && state->ID() == PlayerStates::PlayerFSMStateType::IDLE;
    label_->setEnabled(idle);
    if (!idle) return;
    const std::string& hint = HintFor(engine::Rt().input().lastDevice());
    if (label_->text != hint) label_->text = hint;
}
