/*
 * Owns the off-screen targets and runs the passes of a frame. Init sets up the scene and grading
 * passes, which are required, and the UI, which is not; MakeTargets sizes both framebuffers from
 * size_ and sceneLines_, and a change of either frees and rebuilds them. Render asks the UI what
 * it covers, then draws scene, grade and upscale, each later pass reading the texture the one
 * before wrote, and the UI last. All of this, the destructor included, needs the GL context
 * current.
 */
#include "engine/backends/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/ScreenEffects.h"

namespace engine::gl {

GlRenderer::~GlRenderer() { FreeTargets(); }

bool GlRenderer::Init(glm::ivec2 size, std::string& error) {
    if (!scene_.Init(error) || !post_.Init(error)) return false;
    std::string uiError;
    uiReady_ = ui_.Init(uiError);
    // A failed UI is logged but not fatal: uiReady_ stays false and Render skips its UI calls.
    if (!uiReady_) Log::Error("No text or UI drawing: " + uiError);
    // At least one pixel each way, so a window reported as 0 high neither makes empty textures nor
    // divides by zero in SceneSizeFor.
    size_ = glm::max(size, glm::ivec2(1));
    sceneLines_ = DisplayMode{}.sceneLines;  // the runtime's wish, if another, is followed in Render
    MakeTargets();
    return true;
}

glm::ivec2 GlRenderer::SceneSizeFor(glm::ivec2 window, int lines) {
    window = glm::max(window, glm::ivec2(1));
    lines = std::max(lines, 1);
    if (window.y <= lines) return window;
    // The width follows the window's shape: 1920x1080 at 360 lines gives 640x360. The floor of 1
    // below serves very narrow windows.
    int width = static_cast<int>(std::lround(static_cast<double>(window.x) * lines / window.y));
    return {std::max(width, 1), lines};
}

namespace {
GLuint ColorTexture(glm::ivec2 size, GLint filter) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single mip level, and GL's default minifying filter expects mipmaps;
    // without this setting it would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}
}  // namespace

// Overwrites the GL names without deleting them, so FreeTargets must come first whenever targets
// exist. Only the scene framebuffer gets a depth buffer; grading works on a flat picture.
void GlRenderer::MakeTargets() {
    sceneSize_ = SceneSizeFor(size_, sceneLines_);
    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    sceneColor_ = ColorTexture(sceneSize_, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sceneSize_.x, sceneSize_.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    glGenFramebuffers(1, &gradeFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, gradeFbo_);
    gradeColor_ = ColorTexture(sceneSize_, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gradeColor_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::FreeTargets() {
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColor_) glDeleteTextures(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    if (gradeFbo_) glDeleteFramebuffers(1, &gradeFbo_);
    if (gradeColor_) glDeleteTextures(1, &gradeColor_);
    // Zeroed names make a second call do nothing.
    sceneFbo_ = sceneColor_ = sceneDepth_ = gradeFbo_ = gradeColor_ = 0;
}

void GlRenderer::Resize(glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    if (size == size_) return;
    size_ = size;
    FreeTargets();
    MakeTargets();
}

void GlRenderer::Render() {
    Runtime& rt = Runtime::Current();
    const DisplayMode& mode = rt.display;
    // The display mode can change between frames without a call to Resize, so it is compared here,
    // before anything is drawn into the targets.
    if (mode.sceneLines != sceneLines_) {
        sceneLines_ = mode.sceneLines;
        FreeTargets();
        MakeTargets();
    }
    // Comes before the scene because its answer decides whether the scene is drawn at all and
    // which veil the grade applies.
    UiDrawer::Cover cover = uiReady_ ? ui_.Prepare(rt, size_) : UiDrawer::Cover{};
    drawCalls_ = 0;
    if (cover.whole) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size_.x, size_.y);
        // The window is filled with the cover's own colour, and the UI is still drawn over it
        // below.
        glClearColor(cover.color.r, cover.color.g, cover.color.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        ScreenEffects::Now effect = rt.screenEffects().At();
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glViewport(0, 0, sceneSize_.x, sceneSize_.y);
        drawCalls_ = scene_.Draw(rt, sceneSize_, effect.shake, mode.shadows);
        // A window no bigger than the scene gets the graded picture straight: nothing to scale.
        bool scaled = sceneSize_ != size_;
        // Unscaled, the viewport set for the scene already fits the window, so it need not be set
        // again.
        glBindFramebuffer(GL_FRAMEBUFFER, scaled ? gradeFbo_ : 0);
        PostPass::Scare scare{glm::vec4(effect.flashColor, effect.flash), glm::vec4(effect.tint, effect.shift)};
        post_.Grade(sceneColor_, sceneSize_, rt.renderSettings(), scare, mode.gamma, rt.time.unscaledTime, cover.veil);
        ++drawCalls_;
        if (scaled) {
            // Nearest: whole, hard-edged pixels. A textured triangle costs llvmpipe less than a
            // framebuffer blit does, and it leaves every window pixel written: no clear needed.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, size_.x, size_.y);
            post_.Upscale(gradeColor_);
            ++drawCalls_;
        }
    }
    if (uiReady_) drawCalls_ += ui_.Draw(size_);
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgb) {
    // Read as RGBA, the byte format that desktop GL and ES both accept, then stripped of alpha
    // below. A failed read returns before `rgb` is touched.
    std::vector<uint8_t> rgba(static_cast<size_t>(size_.x) * size_.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) return false;
    rgb.resize(static_cast<size_t>(size_.x) * size_.y * 3);
    for (int y = 0; y < size_.y; ++y) {
        // In a picture 1080 high, output row 0 comes from GL row 1079.
        const uint8_t* src = &rgba[static_cast<size_t>(size_.y - 1 - y) * size_.x * 4];  // GL rows go bottom up
        uint8_t* dst = &rgb[static_cast<size_t>(y) * size_.x * 3];
        for (int x = 0; x < size_.x; ++x) dst[x * 3] = src[x * 4], dst[x * 3 + 1] = src[x * 4 + 1], dst[x * 3 + 2] = src[x * 4 + 2];
    }
    return true;
}

}  // namespace engine::gl
