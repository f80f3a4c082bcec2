#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/backends/gl/PostPass.h"
#include "engine/backends/gl/SceneDrawer.h"
#include "engine/backends/gl/UiDrawer.h"
#include "engine/core/Subsystem.h"

namespace engine::gl {

// Each frame: the 3D scene into a low-resolution target (as many lines high as the display mode
// asks, in the window's shape), graded at that resolution into a second one, scaled up into the
// window, the UI sharp on top at full resolution. Under a UI that hides the whole window the
// scene is not drawn; a translucent one over the whole window is folded into the grade. The runtime calls Render; the platform reads a screenshot, if one is
// wanted, before it swaps.
class GlRenderer : public Subsystem {
public:
    ~GlRenderer() override;
    bool Init(glm::ivec2 size, std::string& error);
    void Resize(glm::ivec2 size);
    glm::ivec2 size() const { return size_; }
    glm::ivec2 sceneSize() const { return sceneSize_; }
    // The scene's resolution for a window: `lines` high, or the window's own when smaller.
    static glm::ivec2 SceneSizeFor(glm::ivec2 window, int lines);

    void Render() override;
    // The frame drawn into the window and not yet swapped, top row first, RGB.
    bool ReadPixels(std::vector<uint8_t>& rgb);

    int drawCalls() const { return drawCalls_; }
    TextureLibrary& textures() { return scene_.textures(); }
    // Waits until the GPU (or llvmpipe's threads) has finished the frame: for timing.
    void Finish() { glFinish(); }

private:
    void MakeTargets();
    void FreeTargets();

    glm::ivec2 size_{0}, sceneSize_{0};
    int sceneLines_ = 0;
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    GLuint gradeFbo_ = 0, gradeColor_ = 0;
    SceneDrawer scene_;
    PostPass post_;
    UiDrawer ui_;
    bool uiReady_ = false;
    int drawCalls_ = 0;
};

}  // namespace engine::gl
