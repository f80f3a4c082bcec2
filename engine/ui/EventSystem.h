#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// Mixed into components that react to the pointer.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    virtual bool OnPointerClick() { return false; }
};

// Pointer notifications for UI objects. The pointer is over one object at a time; enter and
// exit go to that object and its ancestors, a click to the nearest one that handles it.
// The window backend drives it from the mouse; scripts and tests drive it directly.
class EventSystem {
public:
    void Hover(GameObject* target);  // null: the pointer is over nothing
    bool Click(GameObject* target);  // true when a handler took the click
    GameObject* hovered() const { return hovered_.get(); }

    GameObject* currentSelected() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go) { selected_ = go; }

    // Topmost interactive UI object under a point in reference pixels.
    GameObject* HitTest(glm::vec2 point, glm::vec2 canvasSize = {1280, 720}) const;

private:
    Handle<GameObject> hovered_;
    std::vector<Handle<GameObject>> chain_;
    Handle<GameObject> selected_;
};

}  // namespace engine
