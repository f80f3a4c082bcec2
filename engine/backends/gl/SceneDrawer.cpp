/*
 * Draws one frame of the 3D scene into whatever framebuffer is bound. Draw finds the camera and
 * its view planes, gathers and ranks the lights, then sorts the visible mesh parts into one batch
 * per shape and program, while also collecting shadow casters. Shadow maps are drawn next, then
 * the skinned figures, then the batches. lights_, frame_ and shadowMaps_ are filled early in Draw,
 * and the public helpers that the skinned drawer can call read them, so their answers hold only
 * for the current frame.
 */
#include "engine/backends/gl/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/gl/SceneShaders.h"
#include "engine/backends/gl/ShapeGeometry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine::gl {

namespace {
// Bounding-sphere radius of each shape at scale 1, in MeshShape order.
constexpr float kRadius[SceneDrawer::kShapeCount] = {0.87f, 1.12f, 0.5f, 7.08f, 0.71f};
}  // namespace

// The plain and the picture variant share their source and differ in one define. Locations are
// looked up once here because Draw sets the uniforms anew each frame.
bool SceneDrawer::Program::Build(bool pictures, std::string& error) {
    if (!shader.Build(kSceneVertex.c_str(), kSceneFragment.c_str(), error, pictures ? "#define PICTURES\n" : "")) return false;
    viewProj = shader.Uniform("uViewProj");
    camera = shader.Uniform("uCamera");
    ambient = shader.Uniform("uAmbient");
    reflection = shader.Uniform("uReflection");
    fog = shader.Uniform("uFog");
    lightPos = shader.Uniform("uLightPos");
    lightColor = shader.Uniform("uLightColor");
    lightDir = shader.Uniform("uLightDir");
    shadowLights = shader.Uniform("uShadowLights");
    shadowLookup = shader.Uniform("uShadowLookup");
    time = shader.Uniform("uTime");
    sunColor = shader.Uniform("uSunColor");
    // Sampler units are stored in the program: 0 is the texture array and 1 the shadow map, as
    // Draw binds them.
    shader.Use();
    glUniform1i(shader.Uniform("uTextures"), 0);
    glUniform1i(shader.Uniform("uShadowMap"), 1);
    return true;
}

// Needs a current GL context. The shadow maps come before the vertex arrays, because the shadow
// arrays below refer to their instance buffer.
bool SceneDrawer::Init(std::string& error) {
    if (!plain_.Build(false, error) || !pictures_.Build(true, error) || !skinned_.Init(error)) return false;
    if (!shadows_.Init(error)) return false;
    textures_.Init(TextureLibrary::FindFolder());
    for (int s = 0; s < kShapeCount; ++s) {
        auto vertices = BuildShape(static_cast<MeshShape>(s));
        vertexCount_[s] = static_cast<GLsizei>(vertices.size());
        glGenBuffers(1, &vertices_[s]);
        glBindBuffer(GL_ARRAY_BUFFER, vertices_[s]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STATIC_DRAW);
    }
    // Ten batches share five vertex buffers: batch 7 is shape 2 with a picture and reads
    // vertices_[2]. Each batch has its own instance buffer.
    for (size_t b = 0; b < batches_.size(); ++b) {
        Batch& batch = batches_[b];
        glGenVertexArrays(1, &batch.vao);
        glBindVertexArray(batch.vao);
        glBindBuffer(GL_ARRAY_BUFFER, vertices_[b % kShapeCount]);
        auto attribute = [](GLuint loc, int n, size_t offset) {
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
        };
        attribute(0, 3, offsetof(Vertex, position));
        attribute(1, 3, offsetof(Vertex, normal));
        attribute(2, 2, offsetof(Vertex, uv));
        attribute(3, 4, offsetof(Vertex, uAxis));
        attribute(4, 4, offsetof(Vertex, vAxis));
        glGenBuffers(1, &batch.instances);
        glBindBuffer(GL_ARRAY_BUFFER, batch.instances);
        // An Instance is nine vec4s: four for the model matrix, then colour, emissive, picture,
        // lights and material. They take locations 5 to 13, so a change to the struct has to be
        // matched here and in the shader. The divisor of 1 moves on once per instance instead of
        // once per vertex.
        for (int i = 0; i < 9; ++i) {
            GLuint loc = 5 + i;
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(sizeof(glm::vec4) * i));
            glVertexAttribDivisor(loc, 1);
        }
    }
    // Shadows need only the position and a model matrix, so these arrays read location 0 and
    // locations 5 to 8, with bare matrices from the shadow maps' own buffer.
    for (int s = 0; s < kShapeCount; ++s) {
        glGenVertexArrays(1, &shadowVaos_[s]);
        glBindVertexArray(shadowVaos_[s]);
        glBindBuffer(GL_ARRAY_BUFFER, vertices_[s]);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, shadows_.instanceBuffer());
        for (int i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(5 + i);
            glVertexAttribPointer(5 + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4), reinterpret_cast<void*>(sizeof(glm::vec4) * i));
            glVertexAttribDivisor(5 + i, 1);
        }
    }
    glBindVertexArray(0);
    shadows_.SetShapes({shadowVaos_.begin(), shadowVaos_.end()}, {vertexCount_.begin(), vertexCount_.end()});
    return true;
}

// GL ignores the name 0, so this also works after an Init that stopped early, as long as the
// context is current.
SceneDrawer::~SceneDrawer() {
    for (Batch& b : batches_) {
        glDeleteBuffers(1, &b.instances);
        glDeleteVertexArrays(1, &b.vao);
    }
    glDeleteVertexArrays(kShapeCount, shadowVaos_.data());
    glDeleteBuffers(kShapeCount, vertices_.data());
}

// Of cameras with equal depth the first one listed wins, because only a greater depth replaces it.
Camera* SceneDrawer::MainCamera(Runtime& rt) {
    Camera* best = nullptr;
    for (Camera* c : rt.instances().Live<Camera>())
        if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

// Fills lights_, suns_ and the shadow map assignment for this frame. The planes must be normalised
// and point inwards, as their distances are compared with light ranges.
void SceneDrawer::GatherLights(Runtime& rt, glm::vec3 eye, const glm::vec4 (&planes)[6], float fogLimit,
                               bool shadows) {
    lights_.clear();
    suns_.clear();
    for (Light* l : rt.instances().Live<Light>()) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        Transform* t = l->transform();
        glm::vec3 at = t->position();
        // The moon shines straight down, on everything alike.
        if (l->type == Light::Type::Directional) {
            // Directional lights beyond kSuns are dropped in the order they are listed, whatever
            // their brightness.
            if (suns_.size() < kSuns) suns_.push_back(glm::vec3(l->color) * l->intensity);
            continue;
        }
        // For a light 30 away with range 8, the nearest lit point is 22 away: it stays with a fog
        // limit of 24 and goes with one of 20.
        float distance = glm::length(at - eye);
        // A light whose reach is out of view, or lost in the fog, adds nothing to the frame.
        bool outside = distance - l->range > fogLimit;
        for (const glm::vec4& pl : planes)
            if (glm::dot(glm::vec3(pl), at) + pl.w < -l->range) outside = true;
        if (outside) continue;
        // The clamp keeps the half angle between 0.5 and 89.5 degrees, so the cosine stays above
        // 0. A 60 degree spot gives cos(30) = 0.866.
        float cosHalf = std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f));
        // A point light looks straight down: the ceiling bulb and the lamp post shadow the floor.
        bool spot = l->type == Light::Type::Spot;
        // The w parts carry the range, the type and the cone's cosine, which Upload unpacks. The
        // range is at least 0.01 because Upload divides by its square. A spot's shadow cone is 10
        // degrees wider than its light.
        lights_.push_back({l, glm::vec4(at, std::max(l->range, 0.01f)),
                           glm::vec4(glm::vec3(l->color) * l->intensity, static_cast<float>(l->type)),
                           glm::vec4(spot ? t->forward() : glm::vec3(0, -1, 0), cosHalf), distance,
                           l->shadows, -1, spot ? l->spotAngle + 10 : 150.0f});
    }
    // Nearest first decides which lights survive the cut, which get shadow maps and which
    // LightsFor picks. Lights at equal distance keep their gathered order.
    std::stable_sort(lights_.begin(), lights_.end(), [](auto& a, auto& b) { return a.eyeDistance < b.eyeDistance; });
    if (lights_.size() > kMaxLights) lights_.resize(kMaxLights);
    // The nearest lights that cast shadows get the maps; a light keeps the map it had, whose
    // picture may then still hold.
    std::vector<LightNow*> wanted;
    // wanted points into lights_, so lights_ must not grow, shrink or be reordered until the last
    // use of wanted.
    for (LightNow& l : lights_)
        if (shadows && l.castsShadows && wanted.size() < ShadowMaps::kCount) wanted.push_back(&l);
    std::array<bool, ShadowMaps::kCount> taken{};
    // Returning lights claim their maps before newcomers take what is free; in one pass a newcomer
    // could grab a map whose owner comes later. Say A and B own maps 0 and 1, and C and B are
    // wanted now: B keeps 1 and C gets 0. There are never more wanted lights than maps, so each
    // ends up with one.
    for (LightNow* l : wanted)
        for (int m = 0; m < ShadowMaps::kCount; ++m)
            if (mapOwners_[m] == l->source) l->shadow = m, taken[m] = true;
    for (LightNow* l : wanted)
        for (int m = 0; m < ShadowMaps::kCount && l->shadow < 0; ++m)
            if (!taken[m]) l->shadow = m, taken[m] = true;
    mapOwners_ = {};
    shadowMaps_ = 0;
    // shadowMaps_ is the highest map in use plus one, not a count: if only map 1 is in use it is
    // 2.
    for (LightNow* l : wanted) mapOwners_[l->shadow] = l->source, shadowMaps_ = std::max(shadowMaps_, l->shadow + 1);
    // The shader finds a light's shadow map by its place in the arrays: those lights go first.
    // Which lights a shape gets still goes by nearness to the eye.
    int next = shadowMaps_;
    // A gap in the maps can push the last slot too far. With 16 lights and only map 1 in use, the
    // other 15 get slots 2 to 16, and the light at 16 is dropped below, since that entry is kept
    // for the light of no colour.
    for (LightNow& l : lights_) l.slot = l.shadow >= 0 ? l.shadow : next++;
    std::erase_if(lights_, [](const LightNow& l) { return l.slot >= kMaxLights; });
}

// Slots left over keep the index kMaxLights, which Upload fills with black, so the shader can add
// up four lights without a count. The result is a vec4, so kLightsPerShape cannot exceed 4.
glm::vec4 SceneDrawer::LightsFor(glm::vec3 centre, float radius) const {
    // lights_ is nearest-the-eye first: take the first that reach this shape.
    glm::vec4 chosen(static_cast<float>(kMaxLights));
    int n = 0;
    for (size_t i = 0; i < lights_.size() && n < kLightsPerShape; ++i) {
        const LightNow& l = lights_[i];
        if (glm::length(glm::vec3(l.pos) - centre) - radius > l.pos.w) continue;
        chosen[n++] = static_cast<float>(l.slot);
    }
    return chosen;
}

// Writes the light uniforms of the program in use, which must be the one p's locations belong to.
void SceneDrawer::Upload(const Program& p) const {
    // The arrays end with one light of no colour, which unused slots point at.
    glm::vec4 pos[kMaxLights + 1], color[kMaxLights + 1], dir[kMaxLights + 1];
    // Filling all the entries first also blanks slots in gaps between shadow maps, which no light
    // overwrites.
    for (int i = 0; i <= kMaxLights; ++i) pos[i] = glm::vec4(0, 0, 0, 1), color[i] = glm::vec4(0), dir[i] = glm::vec4(0, 0, 1, -1);
    for (const LightNow& l : lights_) {
        glm::vec3 way(l.dir);
        auto type = static_cast<Light::Type>(l.color.w);
        pos[l.slot] = glm::vec4(glm::vec3(l.pos), 1 / (l.pos.w * l.pos.w));
        // The cone fades in over its outer quarter.
        float edge = type == Light::Type::Spot ? l.dir.w : -2.0f;
        color[l.slot] = glm::vec4(glm::vec3(l.color), type == Light::Type::Spot ? edge + (1 - edge) * 0.25f : -1.5f);
        dir[l.slot] = glm::vec4(way, edge);
    }
    glUniform4fv(p.lightPos, kMaxLights + 1, glm::value_ptr(pos[0]));
    glUniform4fv(p.lightColor, kMaxLights + 1, glm::value_ptr(color[0]));
    glUniform4fv(p.lightDir, kMaxLights + 1, glm::value_ptr(dir[0]));
    glUniform1i(p.shadowLights, shadowMaps_);
    // Zeroed first, so missing directional lights add black. GatherLights keeps at most kSuns, so
    // the copy fits.
    glm::vec3 suns[kSuns] = {};
    std::copy(suns_.begin(), suns_.end(), suns);
    glUniform3fv(p.sunColor, kSuns, glm::value_ptr(suns[0]));
    glm::mat4 lookups[ShadowMaps::kCount];
    for (int i = 0; i < ShadowMaps::kCount; ++i) lookups[i] = shadows_.lookup(i);
    glUniformMatrix4fv(p.shadowLookup, ShadowMaps::kCount, GL_FALSE, glm::value_ptr(lookups[0]));
}

// Runs after Pose and after casters_ is filled, as it hands both on with each light's position,
// direction, range and cone.
int SceneDrawer::DrawShadows() {
    int calls = 0;
    for (const LightNow& l : lights_)
        if (l.shadow >= 0) calls += shadows_.Draw(l.shadow, {glm::vec3(l.pos), glm::vec3(l.dir), l.pos.w, l.cone}, casters_, posed_);
    return calls;
}

// Without a camera or with an empty size it still clears the target, then returns 0. That check
// also guards the division by the height below.
int SceneDrawer::Draw(Runtime& rt, glm::ivec2 size, glm::vec2 shake, bool shadows) {
    const RenderSettings& rs = rt.renderSettings();
    // Remembered because the shadow pass may bind another framebuffer; it is bound again before
    // the scene is drawn.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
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
    // Clip space is 2 high and 2 wide, so x is divided by the aspect to make both directions
    // fractions of the height. A shake of 0.01 at 1080 pixels high moves the picture 10.8 pixels
    // either way. Multiplied from the left, it shifts near and far things alike.
    glm::mat4 jolt = glm::translate(glm::mat4(1), glm::vec3(shake.x * 2 / aspect, shake.y * 2, 0));

    // Only what can be seen: inside the view, and nearer than the fog makes everything fog.
    glm::vec4 planes[6];
    // A point is in view when -w <= x <= w, and likewise for y and z, so w + row and w - row are
    // the inward planes of each axis. glm stores columns first, so a row is gathered across the
    // four columns.
    for (int i = 0; i < 3; ++i) {
        glm::vec4 row(viewProj[0][i], viewProj[1][i], viewProj[2][i], viewProj[3][i]);
        glm::vec4 w(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
        planes[i * 2] = w + row;
        planes[i * 2 + 1] = w - row;
    }
    // With normals of length 1 the plane test yields a true distance, which can be compared with a
    // sphere's radius.
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    float fogLimit = rs.fog && rs.fogDensity > 0 ? 2.4f / rs.fogDensity : 1e30f;  // exp(-2.4^2) < 1/255
    GatherLights(rt, eye, planes, fogLimit, shadows);
    // Set before skinned_ runs, since Visible and SetFrameUniforms answer from frame_.
    frame_.viewProj = jolt * viewProj;
    frame_.eye = eye;
    std::copy(std::begin(planes), std::end(planes), std::begin(frame_.planes));
    frame_.fogLimit = fogLimit;
    frame_.ambient = glm::vec3(rs.ambientLight);
    frame_.reflection = rs.reflectionIntensity;
    frame_.fog = glm::vec4(glm::vec3(rs.fogColor), rs.fog ? rs.fogDensity : 0.0f);

    // clear keeps the allocated memory for reuse by the next frame.
    for (Batch& b : batches_) b.instancesNow.clear(), b.order.clear();
    for (auto& c : casters_) c.clear();
    bool anyShadows = std::any_of(lights_.begin(), lights_.end(), [](const LightNow& l) { return l.shadow >= 0; });
    // What has not moved for half a second stands still, as far as the shadow maps go.
    uint64_t settled = settleEpochs_[frameCount_ % settleEpochs_.size()];
    // The slot is read above before being overwritten here, so settled is the epoch of 30 frames
    // ago, half a second at 60 frames a second. For the first 30 frames it is 0.
    settleEpochs_[frameCount_++ % settleEpochs_.size()] = Transform::ChangeEpoch();
    for (MeshRenderer* r : rt.instances().Enabled<MeshRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        glm::mat4 world = r->transform()->localToWorldMatrix();
        bool moving = r->transform()->LastChange() > settled;
        for (MeshPart& p : r->parts()) {
            int shape = static_cast<int>(p.shape);
            glm::mat4 model = world * p.local;
            glm::vec3 centre(model[3]);
            // The longest axis scales the whole sphere, so it still encloses a stretched shape:
            // scales of 2, 1 and 1 turn a radius of 0.87 into 1.74.
            float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                    glm::length(glm::vec3(model[2]))});
            float radius = kRadius[shape] * scale;
            // Whatever stands in a shadow light's reach may shadow what is seen, seen or not.
            if (anyShadows && r->castShadows && p.emissive == glm::vec3(0) && r->picture == 0)
                casters_[shape].push_back({model, radius, moving});
            float dist = glm::length(centre - eye);
            if (dist - radius > fogLimit) continue;
            bool outside = false;
            for (const glm::vec4& pl : planes)
                if (glm::dot(glm::vec3(pl), centre) + pl.w < -radius) outside = true;
            if (outside) continue;
            // The layer is looked up when a part is first seen and then kept in the part, so a
            // later change of p.texture takes effect only once textureSlot is negative again.
            if (p.textureSlot < 0) p.textureSlot = textures_.Layer(p.texture);
            Batch& b = batches_[shape + (r->picture > 0 ? kShapeCount : 0)];
            // The index is the size before the push below, so these two lines must keep their
            // order.
            b.order.push_back({dist, static_cast<uint32_t>(b.instancesNow.size())});
            b.instancesNow.push_back({model, p.color, glm::vec4(p.emissive, 0),
                                      glm::vec4(static_cast<float>(r->picture), r->pictureTime, 0, 0),
                                      LightsFor(centre, radius),
                                      glm::vec4(static_cast<float>(p.textureSlot), std::max(p.tile, 0.0f), r->scroll)});
        }
    }
    // Near first, so that the depth test spares the pixels behind.
    for (Batch& b : batches_) {
        // Sorting small pairs of distance and index spares moving the 144-byte instances around;
        // each is copied once into sorted. The swap lets both vectors keep their memory.
        std::sort(b.order.begin(), b.order.end());
        b.sorted.clear();
        for (auto& [d, i] : b.order) b.sorted.push_back(b.instancesNow[i]);
        b.instancesNow.swap(b.sorted);
    }

    // Comes after the lights and frame_ are set, and before DrawShadows, which passes posed_ to
    // the shadow maps.
    skinned_.Pose(*this, posed_);
    int calls = 0;
    if (anyShadows) {
        calls += DrawShadows();
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, size.x, size.y);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view is left-handed: outward faces arrive clockwise
    glDisable(GL_BLEND);
    // Units 0 and 1 match the sampler uniforms set in Build and SetFrameUniforms. Unit 0 is made
    // active again at the end, so later binds do not replace the shadow map.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, textures_.texture());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows_.texture());
    glActiveTexture(GL_TEXTURE0);
    // People first: they stand in front of the room more often than behind it, and the depth
    // test then spares the pixels of the room they hide (a driver fills a third of the view).
    calls += skinned_.Draw(*this);
    // A program with nothing to draw is skipped together with its uniforms, so a frame without
    // pictures never pays for the second one.
    for (const Program* p : {&plain_, &pictures_}) {
        int first = p == &plain_ ? 0 : kShapeCount;
        bool any = false;
        for (int s = 0; s < kShapeCount; ++s) any = any || !batches_[first + s].instancesNow.empty();
        if (!any) continue;
        p->shader.Use();
        glm::mat4 shown = jolt * viewProj;
        glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(shown));
        glUniform3fv(p->camera, 1, glm::value_ptr(eye));
        glUniform3fv(p->ambient, 1, glm::value_ptr(glm::vec3(rs.ambientLight)));
        glUniform1f(p->reflection, rs.reflectionIntensity);
        glUniform4f(p->fog, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b, rs.fog ? rs.fogDensity : 0.0f);
        Upload(*p);
        // Wrapping at 1000 seconds keeps the float fine enough for smooth motion in a long
        // session.
        glUniform1f(p->time, static_cast<float>(std::fmod(rt.time.time, 1000.0)));
        for (int s = 0; s < kShapeCount; ++s) {
            Batch& b = batches_[first + s];
            if (b.instancesNow.empty()) continue;
            glBindVertexArray(b.vao);
            glBindBuffer(GL_ARRAY_BUFFER, b.instances);
            // Fresh storage each frame means the driver need not wait for draws still reading the
            // old data. The vertex array refers to the buffer by name, so its attributes stay
            // valid.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.instancesNow.size() * sizeof(Instance)),
                         b.instancesNow.data(), GL_STREAM_DRAW);
            glDrawArraysInstanced(GL_TRIANGLES, 0, vertexCount_[s], static_cast<GLsizei>(b.instancesNow.size()));
            ++calls;
        }
    }
    // Depth test and culling are left off for whatever is drawn next, and the target framebuffer
    // stays bound.
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    return calls;
}

// The shader must already be in use. The local Program only carries the locations that Upload
// reads. Every uniform is looked up by name on each call, so call it once per program and frame,
// not per object.
void SceneDrawer::SetFrameUniforms(const GlShader& shader) const {
    glUniformMatrix4fv(shader.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(frame_.viewProj));
    glUniform3fv(shader.Uniform("uCamera"), 1, glm::value_ptr(frame_.eye));
    glUniform3fv(shader.Uniform("uAmbient"), 1, glm::value_ptr(frame_.ambient));
    glUniform1f(shader.Uniform("uReflection"), frame_.reflection);
    glUniform4fv(shader.Uniform("uFog"), 1, glm::value_ptr(frame_.fog));
    glUniform1i(shader.Uniform("uTextures"), 0);
    Program locations;
    locations.lightPos = shader.Uniform("uLightPos");
    locations.lightColor = shader.Uniform("uLightColor");
    locations.lightDir = shader.Uniform("uLightDir");
    locations.shadowLights = shader.Uniform("uShadowLights");
    locations.shadowLookup = shader.Uniform("uShadowLookup");
    locations.sunColor = shader.Uniform("uSunColor");
    glUniform1i(shader.Uniform("uShadowMap"), 1);
    Upload(locations);
}

// Tests reach alone, not visibility: something out of view can still throw a shadow into it.
bool SceneDrawer::NearShadowLight(glm::vec3 centre, float radius) const {
    return std::any_of(lights_.begin(), lights_.end(), [&](const LightNow& l) {
        return l.shadow >= 0 && glm::length(glm::vec3(l.pos) - centre) - radius < l.pos.w;
    });
}

// The same fog and plane test that Draw applies to mesh parts. It can pass a sphere just outside a
// corner of the view, but does not reject one that reaches into it.
bool SceneDrawer::Visible(glm::vec3 centre, float radius) const {
    if (glm::length(centre - frame_.eye) - radius > frame_.fogLimit) return false;
    for (const glm::vec4& pl : frame_.planes)
        if (glm::dot(glm::vec3(pl), centre) + pl.w < -radius) return false;
    return true;
}

}  // namespace engine::gl
