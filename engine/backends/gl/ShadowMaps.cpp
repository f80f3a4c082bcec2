/*
 * Renders depth from each shadow light into its own square tile of a shared texture, and skips the
 * work when a hash of view and casters matches the last drawing. Init and SetShapes come before
 * Draw, which sorts the casters in reach into still, moving and posed ones and compares two
 * hashes. With nothing moving, the still casters go directly into the live layer; otherwise the
 * still layer is brought up to date, copied into the live one and drawn over. Draw also sets the
 * lookup matrix that the scene's shader needs, even when it draws nothing.
 */
#include "engine/backends/gl/ShadowMaps.h"

#include <algorithm>
#include <cstring>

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

// Says whether what a map shows has changed: hundreds of matrices a map every frame, so it takes
// them eight bytes at a time.
struct Hash {
    uint64_t value = 1469598103934665603ull;
    void Mix(const void* data, size_t bytes) {
        const auto* at = static_cast<const unsigned char*>(data);
        for (; bytes >= 8; bytes -= 8, at += 8) {
            uint64_t word;
            std::memcpy(&word, at, 8);
            value = (value ^ word) * 1099511628211ull;
            // The product carries a changed bit only upwards, so the high half is folded back
            // down; otherwise the low bits would not see changes in a word's high bits.
            value ^= value >> 32;
        }
        for (; bytes > 0; --bytes, ++at) value = (value ^ *at) * 1099511628211ull;
    }
};
}  // namespace

bool ShadowMaps::Init(std::string& error) {
    if (!shader_.Build(kVertex, kFragment, error)) return false;
    viewProj_ = shader_.Uniform("uViewProj");
    glGenTextures(2, depth_);
    glGenFramebuffers(2, fbo_);
    for (int layer : {kLive, kStill}) {
        glBindTexture(GL_TEXTURE_2D, depth_[layer]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kSize * kCount, kSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        // Compared in the sampler, four taps blended: soft-edged shadows for one fetch.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, layer == kLive ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, layer == kLive ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Only the live layer is handed out for the scene to sample, through a sampler2DShadow,
        // which needs compare mode; the still layer is just the source of copies.
        if (layer == kLive) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_[layer]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_[layer], 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!complete) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            error = "the shadow depth target is not complete";
            return false;
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGenBuffers(1, &instances_);
    return true;
}

ShadowMaps::~ShadowMaps() {
    glDeleteFramebuffers(2, fbo_);
    glDeleteTextures(2, depth_);
    if (instances_) glDeleteBuffers(1, &instances_);
}

// The two lists run parallel, entry s belonging to shape s, and the same s indexes the caster
// lists given to Draw. Until this has run, still_ is empty and Draw leaves the shape casters out.
void ShadowMaps::SetShapes(std::vector<GLuint> vertexArrays, std::vector<GLsizei> vertexCounts) {
    vertexArrays_ = std::move(vertexArrays);
    vertexCounts_ = std::move(vertexCounts);
    still_.assign(vertexArrays_.size(), {});
    moving_.assign(vertexArrays_.size(), {});
}

void ShadowMaps::Begin(Layer layer, int index) const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_[layer]);
    glViewport(index * kSize, 0, kSize, kSize);
    // glClear ignores the viewport, so the scissor is what keeps a clear from wiping the
    // neighbouring tile.
    glEnable(GL_SCISSOR_TEST);
    glScissor(index * kSize, 0, kSize, kSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);  // thin walls and open shapes shadow from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
}

int ShadowMaps::DrawShapes(const glm::mat4& viewProj, const std::vector<std::vector<glm::mat4>>& models) {
    int calls = 0;
    shader_.Use();
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    for (size_t s = 0; s < models.size(); ++s) {
        if (models[s].empty()) continue;
        glBindVertexArray(vertexArrays_[s]);
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models[s].size() * sizeof(glm::mat4)), models[s].data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, vertexCounts_[s], static_cast<GLsizei>(models[s].size()));
        ++calls;
    }
    return calls;
}

int ShadowMaps::DrawPosed(const glm::mat4& viewProj, const std::vector<const PosedCaster*>& posed) {
    if (posed.empty()) return 0;
    shader_.Use();
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    for (const PosedCaster* p : posed) {
        glBindVertexArray(p->vertexArray);
        // A model posed on the processor has its positions at an offset in a shared buffer; with
        // no buffer, the pointer already in the vertex array stands.
        if (p->buffer) {
            glBindBuffer(GL_ARRAY_BUFFER, p->buffer);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, p->stride, reinterpret_cast<void*>(p->offset));
        }
        // Its vertex array has no instances: the model matrix is a constant attribute.
        for (int c = 0; c < 4; ++c) glVertexAttrib4fv(static_cast<GLuint>(5 + c), glm::value_ptr(p->model[c]));
        glDrawArrays(GL_TRIANGLES, 0, p->vertexCount);
    }
    return static_cast<int>(posed.size());
}

int ShadowMaps::Draw(int index, const View& view, const std::vector<std::vector<Caster>>& casters,
                     const std::vector<PosedCaster>& posed) {
    glm::vec3 dir = glm::normalize(view.direction);
    // The up vector must not be parallel to the view, so a light shining nearly straight down or
    // up takes z instead of y.
    glm::vec3 up = std::abs(dir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Perspective breaks down towards 180 degrees, so a cone of 360 is drawn as 150. The far plane
    // below stays beyond the near one even for a range of zero: 0.3 against 0.15.
    float fov = std::clamp(view.coneDegrees, 30.0f, 150.0f);
    glm::mat4 viewProj = glm::perspectiveLH_NO(glm::radians(fov), 1.0f, kNear, std::max(view.range, kNear * 2)) *
                         glm::lookAtLH(view.position, view.position + dir, up);
    // Clip space to this map's tile of the texture, depth to 0..1.
    glm::mat4 tile = glm::translate(glm::mat4(1), glm::vec3((static_cast<float>(index) + 0.5f) / kCount, 0.5f, 0.5f)) *
                     glm::scale(glm::mat4(1), glm::vec3(0.5f / kCount, 0.5f, 0.5f));
    // For map 1 of 2, the centre 0.75 and half width 0.25 take clip x from -1..1 to 0.5..1, the
    // right half of the texture.
    lookup_[index] = tile * viewProj;

    // A caster counts if its sphere touches the ball of the light's range, whichever way the light
    // points: at distance 9 with radius 2 it is in reach of a range of 8.
    auto inReach = [&](glm::vec3 centre, float radius) { return glm::length(centre - view.position) - radius < view.range; };
    Hash still, live;
    still.Mix(&viewProj, sizeof viewProj);
    bool anyMoving = false;
    for (size_t s = 0; s < casters.size() && s < still_.size(); ++s) {
        still_[s].clear();
        moving_[s].clear();
        for (const Caster& c : casters[s])
            if (inReach(glm::vec3(c.model[3]), c.radius)) (c.moving ? moving_ : still_)[s].push_back(c.model);
        // The shape's number goes into the hash so that a matrix passing from one shape's list to
        // the next is seen as a change.
        still.Mix(&s, sizeof s);
        still.Mix(still_[s].data(), still_[s].size() * sizeof(glm::mat4));
        live.Mix(moving_[s].data(), moving_[s].size() * sizeof(glm::mat4));
        anyMoving = anyMoving || !moving_[s].empty();
    }
    posed_.clear();
    for (const PosedCaster& p : posed)
        if (inReach(p.centre, p.radius)) {
            posed_.push_back(&p);
            live.Mix(&p.model, sizeof p.model);
            // The pose matrices count as well, so a figure that bends while its model matrix rests
            // is drawn again.
            live.Mix(p.pose, static_cast<size_t>(p.poseCount) * sizeof(glm::mat4));
        }
    anyMoving = anyMoving || !posed_.empty();
    // Taking the still hash in makes the live hash cover the view and the still casters too, so
    // one comparison decides whether the tile is current.
    live.Mix(&still.value, sizeof still.value);
    if (live.value == drawn_[index]) return 0;
    drawn_[index] = live.value;

    int calls = 0;
    if (!anyMoving) {
        // Nothing moves: the still casters go straight into the map, and the still layer is
        // left to be drawn when something moves again.
        Begin(kLive, index);
        glClear(GL_DEPTH_BUFFER_BIT);
        calls += DrawShapes(viewProj, still_);
        // The still layer was not touched here, so its hash is cleared and the next frame with a
        // mover draws it afresh.
        stillDrawn_[index] = 0;
    } else {
        if (still.value != stillDrawn_[index]) {
            stillDrawn_[index] = still.value;
            Begin(kStill, index);
            glClear(GL_DEPTH_BUFFER_BIT);
            calls += DrawShapes(viewProj, still_);
        }
        Begin(kLive, index);
        // Begin binds the framebuffer for reading and drawing alike, so the read side is switched
        // to the still layer only afterwards.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_[kStill]);
        int x = index * kSize;
        glBlitFramebuffer(x, 0, x + kSize, kSize, x, 0, x + kSize, kSize, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        calls += 1 + DrawShapes(viewProj, moving_) + DrawPosed(viewProj, posed_);
    }
    glBindVertexArray(0);
    // The shadow framebuffer, its viewport and the disabled culling remain set, so the caller has
    // to set its own before drawing the scene.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    return calls;
}

}  // namespace engine::gl
