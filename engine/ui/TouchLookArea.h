#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// An invisible part of the screen where a finger drags the view about, as the mouse does: each
// frame it feeds the drag named `control` with the reference pixels moved (y down). A tap on it
// is still a tap in the game.
class TouchLookArea : public Component, public IPointerHandler {
public:
    std::string control;

    void Fields(FieldVisitor& v) override;
    void OnPointerDown(glm::vec2 point) override;
    void OnDrag(glm::vec2 point) override;
    void OnPointerUp() override { held_ = false; }
    bool SharesPressWithGame() const override { return true; }

protected:
    void OnDisable() override { held_ = false; }

private:
    glm::vec2 last_{0};
    bool held_ = false;
};

}  // namespace engine
