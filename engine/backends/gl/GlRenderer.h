#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/backends/gl/SceneDrawer.h"
#include "engine/backends/gl/UiDrawer.h"
#include "engine/core/Subsystem.h"

namespace engine::gl {

// Draws each frame into an off-screen target at the window's size (so that a screenshot reads
// exactly what was shown), then copies it to the window. The runtime calls Render; the platform
// calls Present after it.
class GlRenderer : public Subsystem {
public:
    ~GlRenderer() override;
    bool Init(glm::ivec2 size, std::string& error);
    void Resize(glm::ivec2 size);
    glm::ivec2 size() const { return size_; }

    void Render() override;
    void Present();
    // The last frame, top row first, RGB.
    bool ReadPixels(std::vector<uint8_t>& rgb);

    int drawCalls() const { return drawCalls_; }
    // Waits until the GPU (or llvmpipe's threads) has finished the frame: for timing.
    void Finish() { glFinish(); }

private:
    void MakeTarget();
    void FreeTarget();

    glm::ivec2 size_{0};
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    SceneDrawer scene_;
    UiDrawer ui_;
    bool uiReady_ = false;
    int drawCalls_ = 0;
};

}  // namespace engine::gl
