#include "engine/backends/gl/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/gl/SceneShaders.h"
#include "engine/backends/gl/ShapeGeometry.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine::gl {

bool SceneDrawer::Init(std::string& error) {
    if (!shader_.Build(kSceneVertex, kSceneFragment, error)) return false;
    uViewProj_ = shader_.Uniform("uViewProj");
    uCamera_ = shader_.Uniform("uCamera");
    uAmbient_ = shader_.Uniform("uAmbient");
    uReflection_ = shader_.Uniform("uReflection");
    uFog_ = shader_.Uniform("uFog");
    uLightCount_ = shader_.Uniform("uLightCount");
    uLightPos_ = shader_.Uniform("uLightPos");
    uLightColor_ = shader_.Uniform("uLightColor");
    uLightDir_ = shader_.Uniform("uLightDir");
    for (int s = 0; s < kShapeCount; ++s) {
        ShapeBuffers& b = shapes_[s];
        auto vertices = BuildShape(static_cast<MeshShape>(s));
        b.vertexCount = static_cast<GLsizei>(vertices.size());
        glGenVertexArrays(1, &b.vao);
        glBindVertexArray(b.vao);
        glGenBuffers(1, &b.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(sizeof(glm::vec3)));
        glGenBuffers(1, &b.instances);
        glBindBuffer(GL_ARRAY_BUFFER, b.instances);
        for (int i = 0; i < 7; ++i) {
            GLuint loc = 2 + i;
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(sizeof(glm::vec4) * i));
            glVertexAttribDivisor(loc, 1);
        }
    }
    glBindVertexArray(0);
    return true;
}

SceneDrawer::~SceneDrawer() {
    for (ShapeBuffers& b : shapes_) {
        glDeleteBuffers(1, &b.vertices);
        glDeleteBuffers(1, &b.instances);
        glDeleteVertexArrays(1, &b.vao);
    }
}

Camera* SceneDrawer::MainCamera(Runtime& rt) {
    Camera* best = nullptr;
    for (Camera* c : rt.FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

void SceneDrawer::SetLights(Runtime& rt, glm::vec3 eye, const glm::vec4 (&planes)[6], float fogLimit) {
    struct Entry {
        float score;
        glm::vec4 pos, color, dir;
    };
    std::vector<Entry> lights;
    for (Light* l : rt.FindObjectsOfType<Light>()) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        Transform* t = l->transform();
        if (l->type != Light::Type::Directional) {
            // A light whose reach is out of view, or lost in the fog, adds nothing to the frame.
            glm::vec3 at = t->position();
            bool outside = glm::length(at - eye) - l->range > fogLimit;
            for (const glm::vec4& pl : planes)
                if (glm::dot(glm::vec3(pl), at) + pl.w < -l->range) outside = true;
            if (outside) continue;
        }
        float type = static_cast<float>(l->type);
        float score = l->type == Light::Type::Directional ? -1e9f : glm::length(t->position() - eye) - l->range;
        float cosHalf = std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f));
        lights.push_back({score, glm::vec4(t->position(), std::max(l->range, 0.01f)),
                          glm::vec4(glm::vec3(l->color) * l->intensity, type), glm::vec4(t->forward(), cosHalf)});
    }
    std::stable_sort(lights.begin(), lights.end(), [](auto& a, auto& b) { return a.score < b.score; });
    int count = std::min<int>(static_cast<int>(lights.size()), kMaxLights);
    glm::vec4 pos[kMaxLights], color[kMaxLights], dir[kMaxLights];
    for (int i = 0; i < count; ++i) pos[i] = lights[i].pos, color[i] = lights[i].color, dir[i] = lights[i].dir;
    glUniform1i(uLightCount_, count);
    if (count == 0) return;
    glUniform4fv(uLightPos_, count, glm::value_ptr(pos[0]));
    glUniform4fv(uLightColor_, count, glm::value_ptr(color[0]));
    glUniform4fv(uLightDir_, count, glm::value_ptr(dir[0]));
}

int SceneDrawer::Draw(Runtime& rt, glm::ivec2 size) {
    const RenderSettings& rs = rt.renderSettings();
    glm::vec4 clear = rs.fog ? rs.fogColor : rs.skyColor;
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Camera* cam = MainCamera(rt);
    if (!cam || size.x <= 0 || size.y <= 0) return 0;

    Transform* ct = cam->transform();
    glm::vec3 eye = ct->position();
    glm::mat4 view = glm::lookAtLH(eye, eye + ct->forward(), ct->up());
    float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(cam->fieldOfView), aspect, cam->nearClipPlane, cam->farClipPlane);
    glm::mat4 viewProj = proj * view;

    // Only what can be seen: inside the view, and nearer than the fog makes everything fog.
    glm::vec4 planes[6];
    for (int i = 0; i < 3; ++i) {
        glm::vec4 row(viewProj[0][i], viewProj[1][i], viewProj[2][i], viewProj[3][i]);
        glm::vec4 w(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
        planes[i * 2] = w + row;
        planes[i * 2 + 1] = w - row;
    }
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    float fogLimit = rs.fog && rs.fogDensity > 0 ? 2.4f / rs.fogDensity : 1e30f;  // exp(-2.4^2) < 1/255
    static const float kRadius[kShapeCount] = {0.87f, 1.12f, 0.5f, 7.08f, 0.71f};

    for (ShapeBuffers& b : shapes_) b.batch.clear(), b.order.clear();
    for (MeshRenderer* r : MeshRenderer::Enabled()) {
        if (!r->isActiveAndEnabled()) continue;
        glm::mat4 world = r->transform()->localToWorldMatrix();
        for (const MeshPart& p : r->parts()) {
            int shape = static_cast<int>(p.shape);
            glm::mat4 model = world * p.local;
            glm::vec3 centre(model[3]);
            float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                    glm::length(glm::vec3(model[2]))});
            float radius = kRadius[shape] * scale;
            float dist = glm::length(centre - eye);
            if (dist - radius > fogLimit) continue;
            bool outside = false;
            for (const glm::vec4& pl : planes)
                if (glm::dot(glm::vec3(pl), centre) + pl.w < -radius) outside = true;
            if (outside) continue;
            ShapeBuffers& b = shapes_[shape];
            b.order.push_back({dist, static_cast<uint32_t>(b.batch.size())});
            b.batch.push_back({model, p.color, glm::vec4(p.emissive, 0),
                               glm::vec4(static_cast<float>(r->picture), r->pictureTime, 0, 0)});
        }
    }
    // Near first, so that the depth test spares the pixels behind.
    for (ShapeBuffers& b : shapes_) {
        std::sort(b.order.begin(), b.order.end());
        b.sorted.clear();
        for (auto& [d, i] : b.order) b.sorted.push_back(b.batch[i]);
        b.batch.swap(b.sorted);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view is left-handed: outward faces arrive clockwise
    glDisable(GL_BLEND);
    shader_.Use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(uCamera_, 1, glm::value_ptr(eye));
    glUniform3fv(uAmbient_, 1, glm::value_ptr(glm::vec3(rs.ambientLight)));
    glUniform1f(uReflection_, rs.reflectionIntensity);
    glUniform4f(uFog_, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b, rs.fog ? rs.fogDensity : 0.0f);
    SetLights(rt, eye, planes, fogLimit);

    int calls = 0;
    for (ShapeBuffers& b : shapes_) {
        if (b.batch.empty()) continue;
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.instances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.batch.size() * sizeof(Instance)), b.batch.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, b.vertexCount, static_cast<GLsizei>(b.batch.size()));
        ++calls;
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    return calls;
}

}  // namespace engine::gl
