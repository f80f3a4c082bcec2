#pragma once
#include <array>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/backends/gl/GlShader.h"

namespace engine {
class Runtime;
class Camera;
}

namespace engine::gl {

// The 3D pass: every enabled MeshRenderer seen from the main camera, lit by up to kMaxLights
// enabled lights, with the scene's ambient colour and fog. One instanced draw call per shape.
class SceneDrawer {
public:
    static constexpr int kMaxLights = 16;
    static constexpr int kShapeCount = 5;

    bool Init(std::string& error);
    ~SceneDrawer();
    // Draws into the bound framebuffer of `size` pixels; returns the number of draw calls.
    int Draw(Runtime& rt, glm::ivec2 size);

    // The enabled camera with the highest depth on an active object, or none.
    static Camera* MainCamera(Runtime& rt);

private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 emissive;
        glm::vec4 picture;  // video picture kind, seconds into it
    };
    struct ShapeBuffers {
        GLuint vao = 0, vertices = 0, instances = 0;
        GLsizei vertexCount = 0;
        std::vector<Instance> batch, sorted;
        std::vector<std::pair<float, uint32_t>> order;  // distance from the eye, index in batch
    };
    void SetLights(Runtime& rt, glm::vec3 eye, const glm::vec4 (&planes)[6], float fogLimit);

    GlShader shader_;
    std::array<ShapeBuffers, kShapeCount> shapes_;
    GLint uViewProj_ = -1, uCamera_ = -1, uAmbient_ = -1, uReflection_ = -1, uFog_ = -1, uLightCount_ = -1;
    GLint uLightPos_ = -1, uLightColor_ = -1, uLightDir_ = -1;
};

}  // namespace engine::gl
