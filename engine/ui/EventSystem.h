#pragma once
#include <cstdint>
#include <map>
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
    // Press, drag and release (touch controls); points are reference canvas pixels.
    virtual void OnPointerDown(glm::vec2 /*point*/) {}
    virtual void OnDrag(glm::vec2 /*point*/) {}
    virtual void OnPointerUp() {}
    // True for a control that also lets the press through to the game (a look area: a tap
    // there is still a tap in the game).
    virtual bool SharesPressWithGame() const { return false; }
};

// Which pointer: the mouse, or a finger by the id the system gave it for as long as it touches.
using PointerId = std::int64_t;
inline constexpr PointerId kMousePointer = -1;

// Pointer notifications for UI objects. The pointer is over one object at a time; enter and
// exit go to that object and its ancestors, a click to the nearest one that handles it.
// Several pointers may be down at once (fingers): each owns the control it went down on until
// it lifts, and a control owned by one finger ignores the others.
// The window backend drives it from the mouse and fingers; scripts and tests drive it directly.
class EventSystem {
public:
    void Hover(GameObject* target);  // null: the pointer is over nothing
    // `go` is the hovered object or one of its ancestors.
    bool IsHovered(const GameObject* go) const;
    bool Click(GameObject* target);  // true when a handler took the click
    GameObject* hovered() const { return hovered_.get(); }
    // The pointer pressed on `target`, moved while held, released: press and release go to the
    // pressed object's handlers, drags too, wherever the pointer is.
    void PointerDown(GameObject* target, glm::vec2 point, PointerId pointer = kMousePointer);
    void PointerDrag(glm::vec2 point, PointerId pointer = kMousePointer);
    void PointerUp(PointerId pointer = kMousePointer);
    // A pointer's primary press (the left mouse button, a finger) goes down at `point`, in
    // reference pixels, on whatever UI lies there. True when that UI answers the pointer (a
    // button, a touch control): the press is the UI's, not also a press in the game.
    bool PrimaryDown(glm::vec2 point, PointerId pointer = kMousePointer);
    // ...and comes up at `point`: a click when it is over the object it went down on.
    void PrimaryUp(glm::vec2 point, PointerId pointer = kMousePointer);
    // The object a pointer holds down, or null.
    GameObject* pressed(PointerId pointer = kMousePointer) const;

    // Moves the selection (gamepad and keyboard menus) to the nearest button that way, among the
    // buttons of the topmost canvas that has any, starting from the selection, else from the
    // button under the pointer. False when none is there.
    bool Navigate(glm::vec2 direction, glm::vec2 canvasSize = {1280, 720});
    // Clicks the selected button. False when nothing is selected or it is gone.
    bool Submit();

    GameObject* currentSelected() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go) { selected_ = go; }
    // Whether `go` shows as the one the player is on: the selection while there is one (the
    // pointer moving onto something else ends it), else whatever the pointer is over.
    bool IsHighlighted(const GameObject* go) const;

    // The reference canvas the window shows: 720 high, as wide as the window's shape.
    glm::vec2 canvasSize() const { return canvasSize_; }
    void SetCanvasSize(glm::vec2 size) { canvasSize_ = size; }

    // Topmost interactive UI object under a point in reference pixels.
    GameObject* HitTest(glm::vec2 point, glm::vec2 canvasSize = {1280, 720}) const;

private:
    Handle<GameObject> hovered_;
    std::map<PointerId, Handle<GameObject>> pressed_;
    glm::vec2 canvasSize_{1280, 720};
    std::vector<Handle<GameObject>> chain_;
    Handle<GameObject> selected_;
};

}  // namespace engine
