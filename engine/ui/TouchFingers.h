#pragma once
#include <glm/glm.hpp>

#include "engine/ui/EventSystem.h"

namespace engine {

class Runtime;

// Fingers on the screen, as the window backend or a play script reports them: `at` is where,
// in fractions of the window (0..1 each way, y down). A finger down on a touch control owns it
// until it lifts; one down anywhere else (or on the look area) is a tap in the game. Every
// finger makes touch the device in use.
void FingerDown(Runtime& rt, PointerId finger, glm::vec2 at);
void FingerMove(Runtime& rt, PointerId finger, glm::vec2 at);
void FingerUp(Runtime& rt, PointerId finger, glm::vec2 at);

}  // namespace engine
