#include "engine/backends/gl/PostPass.h"

#include <cmath>

#include "engine/render/RenderSettings.h"

namespace engine::gl {

namespace {
// One triangle over the whole screen, from the vertex index alone.
const char* kVertex = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(
uniform sampler2D uScene;
uniform vec2 uSceneSize;
uniform vec2 uOutSize;
uniform vec3 uTint;
uniform vec4 uGrade;      // saturation, contrast, grain, vignette
uniform vec4 uFlash;      // rgb, how much
uniform vec4 uShift;      // tint, how much
uniform float uGrainSeed;
in vec2 vUV;
out vec4 fragColor;

const float kBayer[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
const float kLevels = 31.0;  // five bits a channel: a little banding is the look

void main() {
    vec2 texel = vUV * uSceneSize;
    vec2 cell = floor(texel);
    vec2 f = texel - cell - 0.5;
    vec2 edge = 0.5 - 0.5 * uSceneSize / uOutSize;
    f = (f - clamp(f, -edge, edge)) * (uOutSize / uSceneSize) + 0.5;
    vec3 c = texture(uScene, (cell + f) / uSceneSize).rgb;

    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(luma), c, uGrade.x);
    c = (c - 0.5) * uGrade.y + 0.5;
    c *= uTint;
    c = mix(c, luma * uShift.rgb * 1.5, uShift.a);
    c = mix(c, uFlash.rgb, uFlash.a);

    vec2 q = vUV - 0.5;
    c *= 1.0 - uGrade.w * dot(q, q) * 2.2;

    float n = fract(sin(dot(cell + uGrainSeed, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
    c += n * uGrade.z * (0.2 + luma);
    ivec2 b = ivec2(mod(cell, 4.0));
    float d = (kBayer[b.y * 4 + b.x] + 0.5) / 16.0;
    c = floor(clamp(c, 0.0, 1.0) * kLevels + d) / kLevels;
    fragColor = vec4(c, 1.0);
}
)";
}  // namespace

PostPass::~PostPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool PostPass::Init(std::string& error) {
    if (!shader_.Build(kVertex, kFragment, error)) return false;
    sceneSize_ = shader_.Uniform("uSceneSize");
    outSize_ = shader_.Uniform("uOutSize");
    tint_ = shader_.Uniform("uTint");
    grade_ = shader_.Uniform("uGrade");
    flash_ = shader_.Uniform("uFlash");
    shift_ = shader_.Uniform("uShift");
    grainSeed_ = shader_.Uniform("uGrainSeed");
    shader_.Use();
    glUniform1i(shader_.Uniform("uScene"), 0);
    glGenVertexArrays(1, &vao_);
    return true;
}

void PostPass::Draw(GLuint scene, glm::ivec2 sceneSize, glm::ivec2 out, const RenderSettings& rs, const Scare& scare,
                    double time) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    shader_.Use();
    glUniform2f(sceneSize_, static_cast<float>(sceneSize.x), static_cast<float>(sceneSize.y));
    glUniform2f(outSize_, static_cast<float>(out.x), static_cast<float>(out.y));
    glUniform3f(tint_, rs.gradeTint.r, rs.gradeTint.g, rs.gradeTint.b);
    glUniform4f(grade_, rs.saturation, rs.contrast, rs.grain, rs.vignette);
    glUniform4fv(flash_, 1, &scare.flash.x);
    glUniform4fv(shift_, 1, &scare.shift.x);
    // The grain changes at film speed, and the same moment of a scripted run shows the same grain.
    glUniform1f(grainSeed_, static_cast<float>(std::fmod(std::floor(time * 24.0), 97.0)) * 1.618f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace engine::gl
