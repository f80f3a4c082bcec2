#pragma once
#include <glm/vec2.hpp>

namespace engine {

// How the game wants its window shown. The window backend follows it every frame; a headless
// run has no window and only keeps the wish.
struct DisplayMode {
    bool fullscreen = false;
    glm::ivec2 windowSize{1280, 720};
};

}  // namespace engine
