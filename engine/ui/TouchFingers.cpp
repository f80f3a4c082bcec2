/*
 * Turns finger reports in window fractions into canvas-space pointer calls, passing the finger id
 * along each time. A press the UI does not take becomes a game tap.
 */
#include "engine/ui/TouchFingers.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// Clamped before scaling, so a report of 1.2 lands on the canvas edge, not past it.
glm::vec2 OnCanvas(Runtime& rt, glm::vec2 at) { return glm::clamp(at, 0.0f, 1.0f) * rt.ui().canvasSize(); }
}  // namespace

void FingerDown(Runtime& rt, PointerId finger, glm::vec2 at) {
    rt.input().FeedDevice(InputDevice::Touch);
    if (!rt.ui().PrimaryDown(OnCanvas(rt, at), finger)) rt.input().FeedTap();
}

void FingerMove(Runtime& rt, PointerId finger, glm::vec2 at) {
    rt.input().FeedDevice(InputDevice::Touch);
    rt.ui().PointerDrag(OnCanvas(rt, at), finger);
}

void FingerUp(Runtime& rt, PointerId finger, glm::vec2 at) { rt.ui().PrimaryUp(OnCanvas(rt, at), finger); }

}  // namespace engine
