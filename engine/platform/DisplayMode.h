#pragma once
#include <glm/vec2.hpp>

namespace engine {

// How the game wants its window and picture shown. The window backend follows it every frame; a
// headless run has no window and only keeps the wish.
struct DisplayMode {
    bool fullscreen = false;
    glm::ivec2 windowSize{1280, 720};
    // The 3D scene is drawn this many lines high (the window's own height when that is less) and
    // scaled up: fewer, bigger pixels are the look, and what a software renderer can afford.
    int sceneLines = 240;
    bool shadows = true;
    // Brightness: a scene's level v (0..1) is shown as v^(1/gamma).
    float gamma = 1;
};

}  // namespace engine
