#pragma once
#include <array>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/backends/gl/GlShader.h"
#include "engine/backends/gl/ShadowMaps.h"
#include "engine/backends/gl/TextureLibrary.h"
#include "engine/backends/gl/SkinnedDrawer.h"

namespace engine {
class Runtime;
class Camera;
class Light;
}

namespace engine::gl {

// The 3D pass: every enabled MeshRenderer seen from the main camera, with the scene's ambient
// colour and fog. Of the enabled lights in view (at most kMaxLights), each shape is lit by the
// kLightsPerShape that reach it and are nearest the eye. One instanced draw call per shape, and
// one more per shape showing a video picture (those use their own, dearer program). Before
// that, the shadow maps of the (at most ShadowMaps::kCount) nearest lights that cast shadows.
class SceneDrawer {
public:
    static constexpr int kMaxLights = 16;
    static constexpr int kLightsPerShape = 4;
    static constexpr int kShapeCount = 5;

    bool Init(std::string& error);
    ~SceneDrawer();
    // Draws into the bound framebuffer of `size` pixels, the view moved by `shake` (fractions of
    // its height), with shadows or none at all; returns the number of draw calls.
    int Draw(Runtime& rt, glm::ivec2 size, glm::vec2 shake = glm::vec2(0), bool shadows = true);
    TextureLibrary& textures() { return textures_; }

    // The enabled camera with the highest depth on an active object, or none.
    static Camera* MainCamera(Runtime& rt);

    // For other programs of the same pass, during Draw: the frame's camera, ambient light, fog
    // and lights; whether a sphere can be seen, or is in reach of a light with a shadow map;
    // which four lights light it.
    void SetFrameUniforms(const GlShader& shader) const;
    bool Visible(glm::vec3 centre, float radius) const;
    bool NearShadowLight(glm::vec3 centre, float radius) const;
    glm::vec4 LightsFor(glm::vec3 centre, float radius) const;

private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 emissive;
        glm::vec4 picture;  // video picture kind, seconds into it
        glm::vec4 lights;   // indices into the light arrays; kMaxLights is a light of no colour
        glm::vec4 material; // texture layer, metres a repeat spans
    };
    struct Batch {
        GLuint vao = 0, instances = 0;
        std::vector<Instance> instancesNow, sorted;
        std::vector<std::pair<float, uint32_t>> order;  // distance from the eye, index
    };
    struct Program {
        GlShader shader;
        GLint viewProj = -1, camera = -1, ambient = -1, reflection = -1, fog = -1;
        GLint lightPos = -1, lightColor = -1, lightDir = -1, shadowLights = -1, shadowLookup = -1, time = -1, sunColor = -1;
        bool Build(bool pictures, std::string& error);
    };
    struct LightNow {
        const Light* source;
        glm::vec4 pos, color, dir;
        float eyeDistance;
        bool castsShadows;
        int shadow = -1;  // its shadow map, if it has one this frame
        float cone = 150;
        int slot = 0;     // its place in the shader's light arrays
    };
    void GatherLights(Runtime& rt, glm::vec3 eye, const glm::vec4 (&planes)[6], float fogLimit, bool shadows);
    void Upload(const Program& p) const;
    int DrawShadows();

    Program plain_, pictures_;
    std::array<GLuint, kShapeCount> vertices_{};
    std::array<GLsizei, kShapeCount> vertexCount_{};
    std::array<Batch, 2 * kShapeCount> batches_;  // [shape] plain, [kShapeCount + shape] with a picture
    std::vector<LightNow> lights_;  // nearest the eye first
    static constexpr int kSuns = 2;
    std::vector<glm::vec3> suns_;   // the directional lights' colours (they shine straight down)
    int shadowMaps_ = 0;
    TextureLibrary textures_;
    struct Frame {
        glm::mat4 viewProj{1};
        glm::vec3 eye{0};
        glm::vec4 planes[6];
        float fogLimit = 0;
        glm::vec3 ambient{0};
        float reflection = 0;
        glm::vec4 fog{0};
    } frame_;
    SkinnedDrawer skinned_;
    ShadowMaps shadows_;
    std::array<GLuint, kShapeCount> shadowVaos_{};
    std::vector<std::vector<ShadowMaps::Caster>> casters_{kShapeCount};
    std::vector<ShadowMaps::PosedCaster> posed_;
    std::array<const Light*, ShadowMaps::kCount> mapOwners_{};  // the light each map was drawn for
    std::array<uint64_t, 30> settleEpochs_{};                  // the transforms' change epoch, a frame each
    size_t frameCount_ = 0;
};

}  // namespace engine::gl
