#pragma once
#include <string>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/backends/gl/GlShader.h"

namespace engine {
struct RenderSettings;
}

namespace engine::gl {

// Grades the low-resolution scene at its own resolution: the scene's tint, saturation and
// contrast, a scare's flash and colour shift, vignette, the player's brightness (a gamma), film
// grain and an ordered dither to a limited palette. Grading the few scene pixels instead of the
// window's many is what keeps the pass cheap on software GL; the renderer scales the graded
// picture up to the window afterwards.
class PostPass {
public:
    struct Scare {
        glm::vec4 flash{0};  // rgb, how much
        glm::vec4 shift{0};  // tint, how much
    };

    ~PostPass();
    bool Init(std::string& error);
    // Draws over the whole bound framebuffer, the scene's size, from the scene's colour texture.
    void Grade(GLuint scene, glm::ivec2 sceneSize, const RenderSettings& rs, const Scare& scare, float gamma,
               double time);

private:
    GlShader grade_;
    GLuint vao_ = 0;
    GLint tint_ = -1, grading_ = -1, flash_ = -1, shift_ = -1, grainSeed_ = -1, gradeSize_ = -1, gamma_ = -1;
};

}  // namespace engine::gl
