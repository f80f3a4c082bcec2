#include "engine/backends/gl/PostPass.h"

#include <algorithm>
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

const char* kGradeFragment = R"(
uniform sampler2D uScene;
uniform vec2 uSize;
uniform vec3 uTint;
uniform vec4 uGrade;      // saturation, contrast, grain, vignette
uniform vec4 uFlash;      // rgb, how much
uniform vec4 uShift;      // tint, how much
uniform float uGrainSeed;
uniform float uGamma;     // one over the player's brightness
out vec4 fragColor;

const float kLevels = 31.0;  // five bits a channel: a little banding is the look

// The 4x4 Bayer matrix from the bits of x^y and y, without a table to look up.
float Bayer(ivec2 p) {
    int v = (p.x ^ p.y) & 3, u = p.y & 3;
    return float(((v & 1) << 3) | ((u & 1) << 2) | (v & 2) | (u >> 1));
}

void main() {
    vec2 cell = floor(gl_FragCoord.xy);
    vec3 c = texelFetch(uScene, ivec2(cell), 0).rgb;

    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(luma), c, uGrade.x);
    c = (c - 0.5) * uGrade.y + 0.5;
    c *= uTint;
    c = mix(c, luma * uShift.rgb * 1.5, uShift.a);
    c = mix(c, uFlash.rgb, uFlash.a);

    vec2 q = (cell + 0.5) / uSize - 0.5;
    c *= 1.0 - uGrade.w * dot(q, q) * 2.2;
    c = pow(clamp(c, 0.0, 1.0), vec3(uGamma));

    float n = fract(sin(dot(cell + uGrainSeed, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
    c += n * uGrade.z * (0.2 + luma);
    float d = (Bayer(ivec2(cell)) + 0.5) / 16.0;
    c = floor(clamp(c, 0.0, 1.0) * kLevels + d) / kLevels;
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace

PostPass::~PostPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool PostPass::Init(std::string& error) {
    if (!grade_.Build(kVertex, kGradeFragment, error)) return false;
    gradeSize_ = grade_.Uniform("uSize");
    tint_ = grade_.Uniform("uTint");
    grading_ = grade_.Uniform("uGrade");
    flash_ = grade_.Uniform("uFlash");
    shift_ = grade_.Uniform("uShift");
    grainSeed_ = grade_.Uniform("uGrainSeed");
    gamma_ = grade_.Uniform("uGamma");
    grade_.Use();
    glUniform1i(grade_.Uniform("uScene"), 0);
    glGenVertexArrays(1, &vao_);
    return true;
}

void PostPass::Grade(GLuint scene, glm::ivec2 sceneSize, const RenderSettings& rs, const Scare& scare, float gamma,
                     double time) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    grade_.Use();
    glUniform2f(gradeSize_, static_cast<float>(sceneSize.x), static_cast<float>(sceneSize.y));
    glUniform3f(tint_, rs.gradeTint.r, rs.gradeTint.g, rs.gradeTint.b);
    glUniform4f(grading_, rs.saturation, rs.contrast, rs.grain, rs.vignette);
    glUniform4fv(flash_, 1, &scare.flash.x);
    glUniform4fv(shift_, 1, &scare.shift.x);
    glUniform1f(gamma_, 1.0f / std::clamp(gamma, 0.1f, 10.0f));
    // The grain changes at film speed, and the same moment of a scripted run shows the same grain.
    glUniform1f(grainSeed_, static_cast<float>(std::fmod(std::floor(time * 24.0), 97.0)) * 1.618f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace engine::gl
