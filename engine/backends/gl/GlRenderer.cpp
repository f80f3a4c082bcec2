#include "engine/backends/gl/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::gl {

GlRenderer::~GlRenderer() { FreeTarget(); }

bool GlRenderer::Init(glm::ivec2 size, std::string& error) {
    if (!scene_.Init(error)) return false;
    std::string uiError;
    uiReady_ = ui_.Init(uiError);
    if (!uiReady_) Log::Error("No text or UI drawing: " + uiError);
    size_ = glm::max(size, glm::ivec2(1));
    MakeTarget();
    return true;
}

void GlRenderer::MakeTarget() {
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size_.x, size_.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size_.x, size_.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::FreeTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
}

void GlRenderer::Resize(glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    if (size == size_) return;
    size_ = size;
    FreeTarget();
    MakeTarget();
}

void GlRenderer::Render() {
    Runtime& rt = Runtime::Current();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_.x, size_.y);
    drawCalls_ = scene_.Draw(rt, size_);
    if (uiReady_) drawCalls_ += ui_.Draw(rt, size_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::Present() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgb) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size_.x) * size_.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) return false;
    rgb.resize(static_cast<size_t>(size_.x) * size_.y * 3);
    for (int y = 0; y < size_.y; ++y) {
        const uint8_t* src = &rgba[static_cast<size_t>(size_.y - 1 - y) * size_.x * 4];  // GL rows go bottom up
        uint8_t* dst = &rgb[static_cast<size_t>(y) * size_.x * 3];
        for (int x = 0; x < size_.x; ++x) dst[x * 3] = src[x * 4], dst[x * 3 + 1] = src[x * 4 + 1], dst[x * 3 + 2] = src[x * 4 + 2];
    }
    return true;
}

}  // namespace engine::gl
