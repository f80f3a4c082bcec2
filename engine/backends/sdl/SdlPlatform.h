#pragma once
#include <map>
#include <memory>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/backends/gl/GlRenderer.h"
#include "engine/platform/DisplayMode.h"
#include "engine/platform/Platform.h"

namespace engine::sdl {

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool sound = true;
    bool gles = false;  // an OpenGL ES 3.0 context instead of desktop 3.3 core, as on a phone
    double fixedFrameTime = 0;  // seconds a frame stands for; 0: the real clock (scripted runs repeat exactly)
};

// The window build: an SDL window with an OpenGL 3.3 core (or ES 3.0) context, the renderer, the mixer,
// keyboard, mouse, fingers and gamepads fed to the runtime's input and UI events, and the real clock.
class SdlPlatform : public Platform {
public:
    static constexpr double kLongestFrame = 0.1;  // a stall does not fling the game forward

    // Null with the reason when no window can be opened (no display, no GL 3.3).
    static std::unique_ptr<SdlPlatform> Create(Runtime& rt, const WindowOptions& options, std::string& error);
    ~SdlPlatform() override;

    bool BeginFrame(Runtime& rt) override;
    double FrameTime() override { return frameTime_; }
    void EndFrame(Runtime& rt) override;
    bool Screenshot(const std::string& file) override;

    bool focused() const { return focused_; }
    gl::GlRenderer& renderer() { return *renderer_; }
    void ToggleFullscreen();

private:
    SdlPlatform(Runtime& rt, double fixedFrameTime) : rt_(rt), fixedFrameTime_(fixedFrameTime) {}
    void HandleEvent(const SDL_Event& e);
    void FollowDisplayMode();
    void HandleGamepad(const SDL_Event& e);
    void HandleFinger(const SDL_TouchFingerEvent& f, Uint32 type);
    void PlayRumble();
    glm::vec2 ToCanvas(int x, int y) const;

    Runtime& rt_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<gl::GlRenderer> renderer_;
    Uint64 lastTick_ = 0;
    double fixedFrameTime_;
    double frameTime_ = 1.0 / 60;
    bool focused_ = true;
    bool quit_ = false;
    glm::vec2 mouse_{0};
    bool mouseSeen_ = false;
    DisplayMode shown_;  // what the window was last set to
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace engine::sdl
