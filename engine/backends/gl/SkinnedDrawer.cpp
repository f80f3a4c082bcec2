#include "engine/backends/gl/SkinnedDrawer.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/gl/SceneDrawer.h"
#include "engine/backends/gl/SceneShaders.h"
#include "engine/core/Runtime.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine::gl {

namespace {
// Attribute locations of the scene vertex shader: per-object values are constant attributes here.
constexpr GLuint kModel = 5, kColor = 9, kEmissive = 10, kPicture = 11, kLights = 12, kMaterial = 13;
constexpr GLuint kUV = 2, kJoints = 3, kWeights = 4, kVertexColor = 14;
}  // namespace

bool SkinnedDrawer::Init(std::string& error) {
    if (!shader_.Build(kSceneVertex, kSceneFragment, error, "#define SKINNED\n")) return false;
    joints_ = shader_.Uniform("uJoints");
    return true;
}

SkinnedDrawer::~SkinnedDrawer() {
    for (auto& [key, gpu] : models_) Free(gpu);
}

void SkinnedDrawer::Free(Gpu& gpu) {
    for (GLuint image : gpu.images)
        if (image) glDeleteTextures(1, &image);
    glDeleteBuffers(1, &gpu.vertices);
    glDeleteVertexArrays(1, &gpu.vao);
    gpu = {};
}

const SkinnedDrawer::Gpu& SkinnedDrawer::Upload(const std::shared_ptr<const ModelAsset>& model) {
    Gpu& gpu = models_[model.get()];
    // A model freed and another loaded at its address must not draw the old triangles.
    if (gpu.vao && gpu.model.lock() == model) return gpu;
    if (gpu.vao) Free(gpu);
    gpu.model = model;
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(model->vertices.size() * sizeof(ModelVertex)),
                 model->vertices.data(), GL_STATIC_DRAW);
    auto attrib = [](GLuint loc, GLint n, GLenum type, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, type, GL_FALSE, sizeof(ModelVertex), reinterpret_cast<void*>(offset));
    };
    attrib(0, 3, GL_FLOAT, offsetof(ModelVertex, position));
    attrib(1, 3, GL_FLOAT, offsetof(ModelVertex, normal));
    attrib(kUV, 2, GL_FLOAT, offsetof(ModelVertex, uv));
    attrib(kJoints, 4, GL_UNSIGNED_BYTE, offsetof(ModelVertex, joints));
    attrib(kWeights, 4, GL_FLOAT, offsetof(ModelVertex, weights));
    attrib(kVertexColor, 4, GL_FLOAT, offsetof(ModelVertex, color));
    glBindVertexArray(0);
    GLint before = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D_ARRAY, &before);
    for (const ModelImage& im : model->images) {
        GLuint tex = 0;
        if (im.width > 0 && im.height > 0 && im.rgba.size() == static_cast<size_t>(im.width) * im.height * 4) {
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D_ARRAY, tex);
            // glTF's first row is the picture's top, and so is v = 0: rows go up as they come.
            glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, im.width, im.height, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, im.rgba.data());
            glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
            // As the scene's own textures: hard texels near, mipmaps far.
            glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
            glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }
        gpu.images.push_back(tex);
    }
    glBindTexture(GL_TEXTURE_2D_ARRAY, static_cast<GLuint>(before));
    return gpu;
}

int SkinnedDrawer::Draw(const SceneDrawer& scene) {
    int calls = 0;
    // The scene's texture library, bound on unit 0 by the scene pass: surfaces of no picture use its white.
    GLint library = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D_ARRAY, &library);
    GLuint bound = static_cast<GLuint>(library);
    for (SkinnedMeshRenderer* r : Runtime::Current().instances().Enabled<SkinnedMeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !r->model) continue;
        const ModelAsset& m = *r->model;
        glm::mat4 world = r->transform()->localToWorldMatrix();
        glm::vec3 centre(world * glm::vec4(m.boundsCentre, 1));
        float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                glm::length(glm::vec3(world[2]))});
        // A pose reaches past the rest pose's bounds (an arm thrown up): a margin keeps it in.
        float radius = m.boundsRadius * scale * 1.3f;
        if (!scene.Visible(centre, radius)) continue;
        if (calls == 0) {
            shader_.Use();
            scene.SetFrameUniforms(shader_);
        }
        const Gpu& gpu = Upload(r->model.asset);
        const auto& skin = r->SkinMatrices();
        GLsizei n = static_cast<GLsizei>(std::min<size_t>(skin.size(), ModelAsset::kMaxJoints));
        glUniformMatrix4fv(joints_, n, GL_FALSE, glm::value_ptr(skin[0]));
        glBindVertexArray(gpu.vao);
        for (GLuint c = 0; c < 4; ++c) glVertexAttrib4fv(kModel + c, glm::value_ptr(world[static_cast<int>(c)]));
        glVertexAttrib4fv(kColor, glm::value_ptr(r->color));
        glVertexAttrib4f(kEmissive, r->emissive.r, r->emissive.g, r->emissive.b, 0);
        glVertexAttrib4f(kPicture, 0, 0, 0, 0);
        glVertexAttrib4f(kMaterial, 0, 0, 0, 0);  // layer 0: the library's white, or the model's picture
        glVertexAttrib4fv(kLights, glm::value_ptr(scene.LightsFor(centre, radius)));
        for (const ModelSurface& surface : m.surfaces) {
            bool own = surface.image >= 0 && static_cast<size_t>(surface.image) < gpu.images.size() &&
                       gpu.images[static_cast<size_t>(surface.image)];
            GLuint tex = own ? gpu.images[static_cast<size_t>(surface.image)] : static_cast<GLuint>(library);
            if (tex != bound) glBindTexture(GL_TEXTURE_2D_ARRAY, bound = tex);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(surface.first), static_cast<GLsizei>(surface.count));
            ++calls;
        }
    }
    if (bound != static_cast<GLuint>(library)) glBindTexture(GL_TEXTURE_2D_ARRAY, static_cast<GLuint>(library));
    glBindVertexArray(0);
    return calls;
}

}  // namespace engine::gl
