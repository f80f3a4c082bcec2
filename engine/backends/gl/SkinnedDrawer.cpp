/*
 * Draws posed models in two steps a frame: Pose gathers the enabled renderers that are in view or
 * near a shadow light, poses their vertices on the processor and fills the caster list; Draw then
 * draws the ones in view. Pose has to run first, as Draw and the shadow maps read its posed list,
 * casters and shared vertex buffer. Upload makes a model's GL objects on first use and sorts its
 * triangles into one run a picture. A model bound wholly to one joint skips the skinning and just
 * gets a different model matrix.
 */
#include "engine/backends/gl/SkinnedDrawer.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/gl/SceneDrawer.h"
#include "engine/backends/gl/SceneShaders.h"
#include "engine/core/Runtime.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine::gl {

namespace {
// Attribute locations of the scene vertex shader: per-object values are constant attributes here.
constexpr GLuint kModel = 5, kColor = 9, kEmissive = 10, kPicture = 11, kLights = 12, kMaterial = 13;
constexpr GLuint kPosition = 0, kNormal = 1, kUV = 2, kVertexColor = 14;
}  // namespace

bool SkinnedDrawer::Init(std::string& error) {
    if (!shader_.Build(kSceneVertex.c_str(), kSceneFragment.c_str(), error, "#define SKINNED\n")) return false;
    glGenBuffers(1, &posedBuffer_);
    return true;
}

SkinnedDrawer::~SkinnedDrawer() {
    for (auto& [key, gpu] : models_) Free(gpu);
    if (posedBuffer_) glDeleteBuffers(1, &posedBuffer_);
}

void SkinnedDrawer::Free(Gpu& gpu) {
    for (GLuint image : gpu.images)
        if (image) glDeleteTextures(1, &image);
    glDeleteBuffers(1, &gpu.vertices);
    glDeleteVertexArrays(1, &gpu.vao);
    // Emptied so that a zero vao tells Upload the slot is free, and the lists start empty when it
    // is filled again.
    gpu = {};
}

const SkinnedDrawer::Gpu& SkinnedDrawer::Upload(const std::shared_ptr<const ModelAsset>& model) {
    Gpu& gpu = models_[model.get()];
    // A model freed and another loaded at its address must not draw the old triangles.
    if (gpu.vao && gpu.model.lock() == model) return gpu;
    if (gpu.vao) Free(gpu);
    gpu.model = model;
    // The triangles of one picture together, so that each picture is one draw.
    // A surface's own picture, or -1 for the library's white.
    auto imageOf = [&](const ModelSurface& s) {
        return s.image >= 0 && static_cast<size_t>(s.image) < model->images.size() ? s.image : -1;
    };
    std::vector<int> images;
    for (const ModelSurface& s : model->surfaces)
        if (std::find(images.begin(), images.end(), imageOf(s)) == images.end()) images.push_back(imageOf(s));
    for (int image : images) {
        // A run counts in vertices of the ordered list: one surface of 30 and one of 12 with the
        // same picture make a run of 42.
        Run run{image, static_cast<GLint>(gpu.ordered.size()), 0};
        for (const ModelSurface& s : model->surfaces) {
            // A surface that reaches past the vertex list is left out, since the copy would read
            // beyond its end.
            if (imageOf(s) != image || s.first + s.count > model->vertices.size()) continue;
            gpu.ordered.insert(gpu.ordered.end(), model->vertices.begin() + s.first, model->vertices.begin() + s.first + s.count);
        }
        run.count = static_cast<GLsizei>(gpu.ordered.size()) - run.first;
        if (run.count > 0) gpu.runs.push_back(run);
    }
    // A model is rigid when every vertex has the same first joint with practically its whole
    // weight; an empty model counts as rigid with joint 0, so it is not sent to Skin.
    const glm::u8vec4 first = gpu.ordered.empty() ? glm::u8vec4(0) : gpu.ordered[0].joints;
    bool rigid = std::all_of(gpu.ordered.begin(), gpu.ordered.end(), [&](const ModelVertex& v) {
        return v.joints.x == first.x && v.weights.x > 0.999f;
    });
    gpu.rigidJoint = rigid ? first.x : -1;

    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    // These are the rest positions. Rigid models draw from them directly; for the others Point
    // redirects position and normal, while uv and colour stay here.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.ordered.size() * sizeof(ModelVertex)), gpu.ordered.data(),
                 GL_STATIC_DRAW);
    auto attrib = [](GLuint loc, GLint n, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(ModelVertex), reinterpret_cast<void*>(offset));
    };
    attrib(kPosition, 3, offsetof(ModelVertex, position));
    attrib(kNormal, 3, offsetof(ModelVertex, normal));
    attrib(kUV, 2, offsetof(ModelVertex, uv));
    attrib(kVertexColor, 4, offsetof(ModelVertex, color));
    glBindVertexArray(0);
    GLint before = 0;
    // The uploads below change the array texture binding, which is put back at the end so that the
    // caller's texture stays bound.
    glGetIntegerv(GL_TEXTURE_BINDING_2D_ARRAY, &before);
    for (const ModelImage& im : model->images) {
        GLuint tex = 0;
        // A picture whose bytes do not match its size is not uploaded, as GL could read past them;
        // its 0 is still stored, which keeps the list in step with the model's picture numbers.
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

// Appends the posed vertices in the order of gpu.ordered, so a run's first and count hold for them
// too. A joint past the end of the list counts as unmoved.
void SkinnedDrawer::Skin(const Gpu& gpu, const std::vector<glm::mat4>& joints) {
    auto joint = [&](int j) -> const glm::mat4& {
        static const glm::mat4 identity(1);
        return j < static_cast<int>(joints.size()) ? joints[static_cast<size_t>(j)] : identity;
    };
    for (const ModelVertex& v : gpu.ordered) {
        // Blends matrices by weight: 0.75 of a joint at rest and 0.25 of one shifted by 4 shift
        // the vertex by 1.
        glm::mat4 m = v.weights.x * joint(v.joints.x);
        if (v.weights.y > 0) m += v.weights.y * joint(v.joints.y);
        if (v.weights.z > 0) m += v.weights.z * joint(v.joints.z);
        if (v.weights.w > 0) m += v.weights.w * joint(v.joints.w);
        posedVertices_.push_back({glm::vec3(m * glm::vec4(v.position, 1)), glm::mat3(m) * v.normal});
    }
}

void SkinnedDrawer::Pose(const SceneDrawer& scene, std::vector<ShadowMaps::PosedCaster>& casters) {
    posed_.clear();
    posedVertices_.clear();
    casters.clear();
    for (SkinnedMeshRenderer* r : Runtime::Current().instances().Enabled<SkinnedMeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !r->model) continue;
        const ModelAsset& m = *r->model;
        glm::mat4 world = r->transform()->localToWorldMatrix();
        // The longest axis of the matrix is taken as the scale, so a model stretched unevenly is
        // measured by its largest stretch; a bounds radius of 1 at scale 2 gives 2.6 with the
        // margin below.
        float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2]))});
        glm::vec3 centre(world * glm::vec4(m.boundsCentre, 1));
        // A pose reaches past the rest pose's bounds (an arm thrown up): a margin keeps it in.
        float radius = m.boundsRadius * scale * 1.3f;
        // A model out of view may still throw a shadow into it, so either test is enough to pose
        // it.
        bool seen = scene.Visible(centre, radius), shadowing = scene.NearShadowLight(centre, radius);
        if (!seen && !shadowing) continue;
        const Gpu& gpu = Upload(r->model.asset);
        const auto& skin = r->SkinMatrices();
        // Offset -1 stands for no posed vertices: the model then draws from its own buffer.
        Posed p{r, &gpu, world, centre, radius, -1, seen};
        if (gpu.rigidJoint >= 0) {
            // With one joint at full weight, skinning equals multiplying its matrix into the model
            // matrix, so the vertex shader can do it.
            if (static_cast<size_t>(gpu.rigidJoint) < skin.size()) p.model = world * skin[static_cast<size_t>(gpu.rigidJoint)];
        } else {
            p.offset = static_cast<GLintptr>(posedVertices_.size() * sizeof(PosedVertex));
            Skin(gpu, skin);
        }
        posed_.push_back(p);
        // The caster keeps a pointer into skin, not a copy, so those matrices have to stay in
        // place until the shadow maps are drawn.
        if (shadowing)
            casters.push_back({gpu.vao, p.offset >= 0 ? posedBuffer_ : 0, p.offset, static_cast<GLsizei>(sizeof(PosedVertex)),
                               static_cast<GLsizei>(gpu.ordered.size()), p.model, skin.data(), static_cast<int>(skin.size()),
                               centre, radius});
    }
    if (posedVertices_.empty()) return;
    // One upload serves all models once the list is complete; the offsets hold because they count
    // bytes from the start of the buffer.
    glBindBuffer(GL_ARRAY_BUFFER, posedBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(posedVertices_.size() * sizeof(PosedVertex)),
                 posedVertices_.data(), GL_STREAM_DRAW);
}

void SkinnedDrawer::Point(const Posed& p) const {
    glBindVertexArray(p.gpu->vao);
    if (p.offset < 0) return;
    // The pointers are stored in the vertex array, which renderers of the same model share, so
    // they are set again for each of them.
    glBindBuffer(GL_ARRAY_BUFFER, posedBuffer_);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(PosedVertex), reinterpret_cast<void*>(p.offset));
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(PosedVertex),
                          reinterpret_cast<void*>(p.offset + static_cast<GLintptr>(offsetof(PosedVertex, normal))));
}

int SkinnedDrawer::Draw(const SceneDrawer& scene) {
    int calls = 0;
    // The scene's texture library, bound on unit 0 by the scene pass: surfaces of no picture use its white.
    GLint library = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D_ARRAY, &library);
    GLuint bound = static_cast<GLuint>(library);
    for (const Posed& p : posed_) {
        if (!p.seen) continue;
        // Program and frame uniforms wait until something is in view, so a frame without visible
        // models changes no program.
        if (calls == 0) {
            shader_.Use();
            scene.SetFrameUniforms(shader_);
        }
        const Gpu& gpu = *p.gpu;
        SkinnedMeshRenderer& r = *p.renderer;
        Point(p);
        for (GLuint c = 0; c < 4; ++c) glVertexAttrib4fv(kModel + c, glm::value_ptr(p.model[static_cast<int>(c)]));
        glVertexAttrib4fv(kColor, glm::value_ptr(r.color));
        glVertexAttrib4f(kEmissive, r.emissive.r, r.emissive.g, r.emissive.b, 0);
        glVertexAttrib4f(kPicture, 0, 0, 0, 0);
        glVertexAttrib4f(kMaterial, 0, 0, 0, 0);  // layer 0: the library's white, or the model's picture
        glVertexAttrib4fv(kLights, glm::value_ptr(scene.LightsFor(p.centre, p.radius)));
        for (const Run& run : gpu.runs) {
            // A picture that is missing or was not uploaded falls back to the library texture, so
            // its surfaces still draw.
            GLuint tex = run.image >= 0 && gpu.images[static_cast<size_t>(run.image)] ? gpu.images[static_cast<size_t>(run.image)]
                                                                                    : static_cast<GLuint>(library);
            // The last texture set is remembered, so neighbouring runs and models with one picture
            // do not bind it again.
            if (tex != bound) glBindTexture(GL_TEXTURE_2D_ARRAY, bound = tex);
            glDrawArrays(GL_TRIANGLES, run.first, run.count);
            ++calls;
        }
    }
    if (bound != static_cast<GLuint>(library)) glBindTexture(GL_TEXTURE_2D_ARRAY, static_cast<GLuint>(library));
    glBindVertexArray(0);
    return calls;
}

}  // namespace engine::gl
