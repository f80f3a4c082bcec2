/*
 * Assembles labels and buttons from game objects, each placed by a Place's anchors and offsets.
 * Child makes the bare object, AddLabel puts text on one, and AddButton joins both with an image
 * and a MenuButtonText, which then runs the colours and sounds by itself.
 */
#include "game/menus/MenuWidgets.h"

#include "engine/core/Runtime.h"
#include "engine/ui/UIRect.h"
#include "game/menus/MenuButtonText.h"

using engine::Rt;

namespace menu {

namespace {
// AddButton writes the three caption colours below over MenuButtonText's own defaults.
const glm::vec4 kButtonColor{0.08f, 0.02f, 0.02f, 0.85f};
const glm::vec4 kCaptionColor{0.91f, 0.88f, 0.82f, 1};
const glm::vec4 kHighlightColor{1, 0.816f, 0.376f, 1};
const glm::vec4 kDisabledColor{0.353f, 0.329f, 0.314f, 1};
}  // namespace

engine::GameObject* Child(engine::GameObject* parent, const std::string& name, const Place& place) {
    engine::GameObject* go = Rt().CreateObject(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rect = go->AddComponent<engine::UIRect>();
    rect->anchorMin = place.anchorMin;
    rect->anchorMax = place.anchorMax;
    rect->offsetMin = place.offsetMin;
    rect->offsetMax = place.offsetMax;
    return go;
}

engine::Label* AddLabel(engine::GameObject* parent, const std::string& name, const Place& place, const std::string& text,
                        float fontSize, engine::Label::Align align) {
    auto* label = Child(parent, name, place)->AddComponent<engine::Label>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = align;
    label->color = kCaptionColor;
    return label;
}

engine::Button* AddButton(engine::GameObject* parent, const std::string& name, const Place& place,
                          const std::string& caption, float fontSize) {
    engine::GameObject* go = Child(parent, name, place);
    go->AddComponent<engine::Image>()->color = kButtonColor;
    auto* button = go->AddComponent<engine::Button>();
    // The caption must sit under the button's object, because MenuButtonText looks for its button
    // among its parents and takes the plate image from that button.
    engine::Label* label = AddLabel(go, "Caption", Place{{0, 0}, {1, 1}}, caption, fontSize);
    auto* text = label->gameObject()->AddComponent<MenuButtonText>();
    // This has to match the colour AddLabel gave the label: MenuButtonText starts in its default
    // look and paints nothing until the look changes.
    text->defaultColor = kCaptionColor;
    text->highlightColor = kHighlightColor;
    text->disabledColor = kDisabledColor;
    return button;
}

// A null button gives null, so callers can pass on a failed lookup.
engine::Label* Caption(engine::Button* button) {
    return button ? button->gameObject()->GetComponentInChildren<engine::Label>(true) : nullptr;
}

}  // namespace menu
