#include "engine/backends/gl/ShadowMaps.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {

namespace {
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 5) in mat4 iModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (iModel * vec4(aPos, 1.0)); }
)";
const char* kFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";
constexpr float kNear = 0.15f;  // the lamp's own housing stays out of its picture
}  // namespace

bool ShadowMaps::Init(std::string& error) {
    if (!shader_.Build(kVertex, kFragment, error)) return false;
    viewProj_ = shader_.Uniform("uViewProj");
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kSize * kCount, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    // Compared in the sampler, four taps blended: soft-edged shadows for one fetch.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the shadow depth target is not complete";
        return false;
    }
    glGenBuffers(1, &instances_);
    return true;
}

ShadowMaps::~ShadowMaps() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
    if (instances_) glDeleteBuffers(1, &instances_);
}

int ShadowMaps::Draw(int index, const View& view, const std::vector<std::vector<Caster>>& casters,
                     const std::vector<GLuint>& vertexArrays, const std::vector<GLsizei>& vertexCounts) {
    glm::vec3 dir = glm::normalize(view.direction);
    glm::vec3 up = std::abs(dir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    float fov = std::clamp(view.coneDegrees, 30.0f, 150.0f);
    glm::mat4 viewProj = glm::perspectiveLH_NO(glm::radians(fov), 1.0f, kNear, std::max(view.range, kNear * 2)) *
                         glm::lookAtLH(view.position, view.position + dir, up);
    // Clip space to this map's tile of the texture, depth to 0..1.
    glm::mat4 tile = glm::translate(glm::mat4(1), glm::vec3((static_cast<float>(index) + 0.5f) / kCount, 0.5f, 0.5f)) *
                     glm::scale(glm::mat4(1), glm::vec3(0.5f / kCount, 0.5f, 0.5f));
    lookup_[index] = tile * viewProj;

    models_.resize(casters.size());
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const void* data, size_t bytes) {
        for (size_t i = 0; i < bytes; ++i) hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
    };
    mix(&viewProj, sizeof viewProj);
    for (size_t s = 0; s < casters.size(); ++s) {
        models_[s].clear();
        for (const Caster& c : casters[s])
            if (glm::length(glm::vec3(c.model[3]) - view.position) - c.radius < view.range) models_[s].push_back(c.model);
        mix(&s, sizeof s);
        mix(models_[s].data(), models_[s].size() * sizeof(glm::mat4));
    }
    if (hash == drawn_[index]) return 0;
    drawn_[index] = hash;

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(index * kSize, 0, kSize, kSize);
    glEnable(GL_SCISSOR_TEST);
    glScissor(index * kSize, 0, kSize, kSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);  // thin walls and open shapes shadow from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    shader_.Use();
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    int calls = 0;
    for (size_t s = 0; s < casters.size(); ++s) {
        const std::vector<glm::mat4>& models = models_[s];
        if (models.empty()) continue;
        glBindVertexArray(vertexArrays[s]);
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(glm::mat4)), models.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, vertexCounts[s], static_cast<GLsizei>(models.size()));
        ++calls;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    return calls;
}

}  // namespace engine::gl
