#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Fields.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// Marks the root of a UI tree; higher sortOrder draws on top.
class Canvas : public Component {
public:
    int sortOrder = 0;
    void Fields(FieldVisitor& v) override;
};

// A filled rectangle (panels, the fade cover).
class Image : public Component {
public:
    glm::vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;
    void Fields(FieldVisitor& v) override;
    bool SetAnimatedFloat(std::string_view property, float value) override;
};

// A text label. With richText on, the game's colour/bold/size markup is drawn, not shown.
class Label : public Component {
public:
    enum class Align { Left = 0, Center = 1, Right = 2 };
    std::string text;
    glm::vec4 color{1, 1, 1, 1};
    float fontSize = 28;
    Align alignment = Align::Center;
    bool bold = false;
    bool richText = true;

    void Fields(FieldVisitor& v) override;
    bool SetAnimatedFloat(std::string_view property, float value) override;
};

// Names a component action for a button to call: {"target": path, "component": type, "action": name}.
struct ClickBinding {
    Handle<GameObject> target;
    std::string component;
    std::string action;
    void Fields(FieldVisitor& v) {
        v.Field("target", target);
        v.Field("component", component);
        v.Field("action", action);
    }
};

// A clickable UI element. Clicks while not interactable do nothing.
class Button : public Component, public IPointerHandler {
public:
    bool interactable = true;
    glm::vec4 normalColor{1, 1, 1, 1};
    glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    std::vector<ClickBinding> onClickBindings;
    Event<> onClick;

    void Fields(FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

    void OnPointerEnter() override {}
    void OnPointerExit() override {}
    bool OnPointerClick() override;  // true: the click was handled here

protected:
    void Awake() override;
};

}  // namespace engine
