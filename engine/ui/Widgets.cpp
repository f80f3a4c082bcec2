/*
 * Exposes the basic widgets' fields to the scene system and wires buttons to component actions.
 * Click bindings are looked up by name twice: Validate reports those that do not resolve, while
 * Awake skips them and subscribes the rest to onClick, which a click then raises.
 */
#include "engine/ui/Widgets.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(Canvas);
REGISTER_COMPONENT(Image);
REGISTER_COMPONENT(Label);
REGISTER_COMPONENT(Button);

void Canvas::Fields(FieldVisitor& v) { v.Field("sortOrder", sortOrder); }

void Image::Fields(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
}

bool Image::SetAnimatedFloat(std::string_view property, float value) {
    if (property == "color.a") color.a = value;
    else if (property == "color.r") color.r = value;
    else if (property == "color.g") color.g = value;
    else if (property == "color.b") color.b = value;
    else return false;
    // Reached only when a channel was written; an unknown property returns false and leaves the
    // colour alone.
    return true;
}

void Label::Fields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("color", color);
    v.Field("fontSize", fontSize);
    v.Field("alignment", alignment);
    v.Field("bold", bold);
    v.Field("richText", richText);
}

bool Label::SetAnimatedFloat(std::string_view property, float value) {
    // Unlike Image, a label lets only its alpha be animated.
    if (property != "color.a") return false;
    color.a = value;
    return true;
}

void Button::Fields(FieldVisitor& v) {
    v.Field("interactable", interactable);
    v.Field("normalColor", normalColor);
    v.Field("disabledColor", disabledColor);
    v.Field("onClick", onClickBindings);
}

namespace {
// The first component with a matching type name wins, so a second one of the same type on the
// target is never reached.
Component* FindTarget(const ClickBinding& b) {
    GameObject* go = b.target.get();
    if (!go) return nullptr;
    for (auto& c : go->components())
        if (c->TypeName() == b.component) return c.get();
    return nullptr;
}
}  // namespace

void Button::Validate(std::vector<std::string>& errors) const {
    for (auto& b : onClickBindings) {
        Component* c = FindTarget(b);
        if (!c) {
            errors.push_back("click binding: no " + b.component + " on the target");
            continue;
        }
        ActionList actions;
        c->Actions(actions);
        if (!actions.Find(b.action)) errors.push_back("click binding: " + b.component + " has no action \"" + b.action + "\"");
    }
}

void Button::Awake() {
    for (auto& b : onClickBindings) {
        Component* c = FindTarget(b);
        if (!c) continue;
        ActionList actions;
        c->Actions(actions);
        if (auto fn = actions.Find(b.action)) {
            // The action is kept beside a handle that is tested at every click, so a target that
            // has gone makes the click do nothing.
            Handle<Component> target(c);
            onClick.Subscribe(this, [target, fn] {
                if (target) fn();
            });
        }
    }
}

bool Button::OnPointerClick() {
    // Still reports the click as handled, so a button that cannot act swallows it.
    if (!interactable || !isActiveAndEnabled()) return true;
    // Selected before the event is raised, so a listener that selects something else has the last
    // word.
    Rt().ui().SetSelectedGameObject(gameObject());
    onClick.Raise();
    return true;
}

}  // namespace engine
