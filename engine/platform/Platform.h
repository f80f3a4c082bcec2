#pragma once
#include <string>

namespace engine {

class Runtime;

// What hosts the frame loop: the window build (SDL, GL, mixer) or the headless one.
class Platform {
public:
    virtual ~Platform() = default;
    // Reads input into the runtime. False when the user asked to close the game.
    virtual bool BeginFrame(Runtime& rt) = 0;
    // Seconds of real time the coming frame stands for.
    virtual double FrameTime() = 0;
    // Shows the frame that the runtime's Render stage drew.
    virtual void EndFrame(Runtime&) {}
    // Writes the frame the runtime's Render stage drew as a PNG; called before EndFrame shows it
    // (a shown frame's pixels are gone). False when nothing can be drawn here.
    virtual bool Screenshot(const std::string& /*file*/) { return false; }
};

// No window, no sound, a fixed frame time: reproducible runs.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(int fps) : dt_(1.0 / fps) {}
    bool BeginFrame(Runtime&) override { return true; }
    double FrameTime() override { return dt_; }

private:
    double dt_;
};

}  // namespace engine
