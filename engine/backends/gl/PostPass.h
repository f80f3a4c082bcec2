#pragma once
#include <string>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/backends/gl/GlShader.h"

namespace engine {
struct RenderSettings;
}

namespace engine::gl {

// Scales the low-resolution scene up to the window with even, hard-edged pixels (bilinear only
// across the seam between two of them) and grades it on the way: the scene's tint, saturation
// and contrast, a scare's flash and colour shift, vignette, film grain and an ordered dither to
// a limited palette, grain and dither laid on the scene's own pixels.
class PostPass {
public:
    struct Scare {
        glm::vec4 flash{0};  // rgb, how much
        glm::vec4 shift{0};  // tint, how much
    };

    ~PostPass();
    bool Init(std::string& error);
    // Draws over the whole bound framebuffer of `out` pixels from the scene's colour texture.
    void Draw(GLuint scene, glm::ivec2 sceneSize, glm::ivec2 out, const RenderSettings& rs, const Scare& scare,
              double time);

private:
    GlShader shader_;
    GLuint vao_ = 0;
    GLint sceneSize_ = -1, outSize_ = -1, tint_ = -1, grade_ = -1, flash_ = -1, shift_ = -1, grainSeed_ = -1;
};

}  // namespace engine::gl
