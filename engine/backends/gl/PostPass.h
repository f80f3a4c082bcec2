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
// grain, an ordered dither to a limited palette, and last a veil (a translucent cover over the
// whole window, folded in here instead of blended over every window pixel). Grading the few
// scene pixels instead of the window's many is what keeps the pass cheap on software GL; Upscale
// then scales the graded picture up to the window.
class PostPass {
public:
    struct Scare {
        glm::vec4 flash{0};  // rgb, how much
        glm::vec4 shift{0};  // tint, how much
    };
    // The picture p is shown as p * keep + add.
    struct Veil {
        glm::vec3 add{0};
        float keep = 1;
    };

    ~PostPass();
    bool Init(std::string& error);
    // Draws over the whole bound framebuffer, the scene's size, from the scene's colour texture.
    void Grade(GLuint scene, glm::ivec2 sceneSize, const RenderSettings& rs, const Scare& scare, float gamma,
               double time, const Veil& veil);
    // Draws `picture` (nearest-filtered) over the whole bound framebuffer, whatever its size.
    void Upscale(GLuint picture);

private:
    struct Grader {
        GlShader shader;
        GLint colorScale = -1, lumaScale = -1, offset = -1, grading = -1, grainSeed = -1, size = -1, gamma = -1,
              veil = -1;
        bool Build(const char* defines, std::string& error);
    };
    Grader plain_, gamma_;  // the second only for a brightness other than 1: pow is dear
    GlShader upscale_;
    GLuint vao_ = 0;
};

}  // namespace engine::gl
