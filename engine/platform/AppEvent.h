#pragma once

namespace engine {

// What the system tells the game about its window, and on a phone about being sent away.
enum class AppEvent { FocusLost, FocusGained, EnteringBackground, EnteredForeground };

}  // namespace engine
