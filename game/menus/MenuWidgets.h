#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

// Builds menu pieces in code, in the look of the scene-made menus (dark red buttons, pale
// captions that light up with the shared hover and click sounds).
namespace menu {

struct Place {
    glm::vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    glm::vec2 offsetMin{0}, offsetMax{0};
};

engine::GameObject* Child(engine::GameObject* parent, const std::string& name, const Place& place);
engine::Label* AddLabel(engine::GameObject* parent, const std::string& name, const Place& place, const std::string& text,
                        float fontSize, engine::Label::Align align = engine::Label::Align::Center);
engine::Button* AddButton(engine::GameObject* parent, const std::string& name, const Place& place,
                          const std::string& caption, float fontSize);
// The caption label of a button made by AddButton.
engine::Label* Caption(engine::Button* button);

}  // namespace menu
