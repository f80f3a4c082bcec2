/*
 * Draws the finished picture in two full-screen passes. Init builds both grading programs, the
 * upscale program and the vertex array, and must succeed before anything is drawn. Grade folds the
 * scene's colour settings and a scare into three vectors, picks a program by brightness and draws
 * the scene into the bound framebuffer; Upscale then spreads that result over the window. Neither
 * binds a framebuffer or sets the viewport, so the caller has to do both before each call.
 */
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

// The grade's pixel coordinates come interpolated: on llvmpipe that is cheaper than gl_FragCoord.
const char* kGradeVertex = R"(
uniform vec2 uSize;
out vec2 vUV;
out vec2 vPixel;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    vPixel = p * uSize;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Every colour step before the vignette (saturation, contrast, tint, a scare's shift and
// flash) is affine in the pixel and its luma, so the program gets them folded into three
// vectors: a scare costs nothing more than a calm frame.
const char* kGradeFragment = R"(
uniform sampler2D uScene;
uniform vec3 uColorScale;
uniform vec3 uLumaScale;
uniform vec3 uOffset;
uniform vec2 uGrade;      // grain, vignette
uniform uint uGrainSeed;
uniform float uGamma;     // one over the player's brightness
uniform vec4 uVeil;       // added colour, how much of the picture is kept
in vec2 vUV;
in vec2 vPixel;
out vec4 fragColor;

const float kLevels = 31.0;  // five bits a channel: a little banding is the look

// The 4x4 Bayer matrix from the bits of x^y and y, without a table to look up.
float Bayer(ivec2 p) {
    int v = (p.x ^ p.y) & 3, u = p.y & 3;
    return float(((v & 1) << 3) | ((u & 1) << 2) | (v & 2) | (u >> 1));
}

// White noise from a pixel and a frame: integer mixing, far cheaper than a sine on llvmpipe.
float Grain(ivec2 p) {
    uint h = (uint(p.x) | (uint(p.y) << 16)) + uGrainSeed * 0x9e3779b9u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return float(h >> 8) * (1.0 / 16777216.0) - 0.5;
}

void main() {
    ivec2 cell = ivec2(vPixel);
    vec3 c = texture(uScene, vUV).rgb;
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    c = c * uColorScale + (luma * uLumaScale + uOffset);

    vec2 q = vUV - 0.5;
    c = clamp(c * (1.0 - uGrade.y * dot(q, q) * 2.2), 0.0, 1.0);
#ifdef GAMMA
    c = pow(c, vec3(uGamma));
#endif

    c += Grain(cell) * uGrade.x * (0.2 + luma);
    float d = (Bayer(cell) + 0.5) / 16.0;
    c = floor(clamp(c, 0.0, 1.0) * kLevels + d) / kLevels;
    fragColor = vec4(c * uVeil.a + uVeil.rgb, 1.0);
}
)";

// One texture read per window pixel; whether enlarged pixels stay blocky depends on the filter set
// on the texture itself.
const char* kUpscaleFragment = R"(
uniform sampler2D uPicture;
in vec2 vUV;
out vec4 fragColor;
void main() { fragColor = texture(uPicture, vUV); }
)";

}  // namespace

// Nothing in the variant without GAMMA reads uGamma, so its location may come back as -1, which GL
// silently ignores when Grade sets it.
bool PostPass::Grader::Build(const char* defines, std::string& error) {
    if (!shader.Build(kGradeVertex, kGradeFragment, error, defines)) return false;
    colorScale = shader.Uniform("uColorScale");
    lumaScale = shader.Uniform("uLumaScale");
    offset = shader.Uniform("uOffset");
    grading = shader.Uniform("uGrade");
    size = shader.Uniform("uSize");
    grainSeed = shader.Uniform("uGrainSeed");
    gamma = shader.Uniform("uGamma");
    veil = shader.Uniform("uVeil");
    // glUniform writes to the program in use, hence Use first. The unit stays stored in the
    // program, so Grade only has to bind the scene to unit 0.
    shader.Use();
    glUniform1i(shader.Uniform("uScene"), 0);
    return true;
}

// Makes no GL call if Init never got as far as the array; otherwise the GL context must still be
// current.
PostPass::~PostPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Stops at the first program that fails to build. The vertex array comes last, so after a failure
// vao_ is still 0.
bool PostPass::Init(std::string& error) {
    if (!plain_.Build("", error) || !gamma_.Build("#define GAMMA\n", error)) return false;
    if (!upscale_.Build(kVertex, kUpscaleFragment, error)) return false;
    upscale_.Use();
    glUniform1i(upscale_.Uniform("uPicture"), 0);
    glGenVertexArrays(1, &vao_);
    return true;
}

void PostPass::Grade(GLuint scene, glm::ivec2 sceneSize, const RenderSettings& rs, const Scare& scare, float gamma,
                     double time, const Veil& veil) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // A brightness of 2 gives the exponent 0.5, which lifts 0.25 to 0.5. The clamp rules out a
    // division by zero.
    float inverseGamma = 1.0f / std::clamp(gamma, 0.1f, 10.0f);
    const Grader& g = inverseGamma == 1.0f ? plain_ : gamma_;
    g.shader.Use();
    // c' = flash over (shift over (tint * (contrast about grey of (saturation of c)))).
    glm::vec3 tint(rs.gradeTint);
    float sat = rs.saturation, con = rs.contrast, shift = scare.shift.a, flash = scare.flash.a;
    // With saturation 0.5, contrast 1.2, a white tint and no scare, colorScale and lumaScale are
    // 0.6 and offset is -0.1, so mid grey stays put: 0.3 + 0.3 - 0.1 = 0.5. A full flash zeroes
    // both scales and leaves its own colour.
    glm::vec3 colorScale = (1 - flash) * (1 - shift) * con * sat * tint;
    glm::vec3 lumaScale =
        (1 - flash) * ((1 - shift) * con * (1 - sat) * tint + 1.5f * shift * glm::vec3(scare.shift));
    glm::vec3 offset = (1 - flash) * (1 - shift) * 0.5f * (1 - con) * tint + flash * glm::vec3(scare.flash);
    glUniform3fv(g.colorScale, 1, &colorScale.x);
    glUniform3fv(g.lumaScale, 1, &lumaScale.x);
    glUniform3fv(g.offset, 1, &offset.x);
    // At a corner dot(q, q) is 0.5, so a vignette of 0.5 keeps 1 - 0.5 * 0.5 * 2.2 = 0.45 of the
    // light there.
    glUniform2f(g.grading, rs.grain, rs.vignette);
    // Must match the viewport: the shader truncates vPixel to whole pixels for the dither and the
    // grain.
    glUniform2f(g.size, static_cast<float>(sceneSize.x), static_cast<float>(sceneSize.y));
    glUniform1f(g.gamma, inverseGamma);
    glUniform4f(g.veil, veil.add.r, veil.add.g, veil.add.b, veil.keep);
    // The grain changes at film speed, and the same moment of a scripted run shows the same grain.
    glUniform1ui(g.grainSeed, static_cast<GLuint>(std::fmod(std::floor(time * 24.0), 65536.0)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene);
    glBindVertexArray(vao_);
    // No buffers are read: indices 0, 1 and 2 give the clip corners (-1,-1), (3,-1) and (-1,3),
    // which cover the screen without a diagonal seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void PostPass::Upscale(GLuint picture) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    upscale_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace engine::gl
