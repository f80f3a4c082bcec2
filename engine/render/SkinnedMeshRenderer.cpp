/*
 * Turns the clips set on each layer into joint and skin matrices. PoseClip only records what a
 * layer shows and marks the pose stale; the work waits until SkinMatrices or JointMatrix asks.
 * Both go through Pose, which starts from the joints' own values, lays the layers over them in
 * index order, then chains each joint to its parent.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(SkinnedMeshRenderer);

namespace {
// The channel's value at `t`: held before the first key and after the last, linear between
// (spherical for rotations).
glm::vec4 Sample(const ModelChannel& c, float t) {
    // A channel needs at least one key, as front() and back() are read unchecked.
    if (t <= c.times.front()) return c.values.front();
    if (t >= c.times.back()) return c.values.back();
    // The returns above keep k between 1 and the last index, so k - 1 is valid. With keys at 0, 1
    // and 3 seconds and t = 1.5, k is 2 and u is 0.25.
    size_t k = static_cast<size_t>(std::upper_bound(c.times.begin(), c.times.end(), t) - c.times.begin());
    float span = c.times[k] - c.times[k - 1];
    float u = span > 0 ? (t - c.times[k - 1]) / span : 1;
    const glm::vec4 &a = c.values[k - 1], &b = c.values[k];
    if (c.path != ModelChannel::Path::Rotation) return glm::mix(a, b, u);
    // The values hold x, y, z, w, but glm's quaternion constructor takes w first.
    glm::quat q = glm::slerp(glm::quat(a.w, a.x, a.y, a.z), glm::quat(b.w, b.x, b.y, b.z), u);
    return {q.x, q.y, q.z, q.w};
}
}  // namespace

void SkinnedMeshRenderer::Fields(FieldVisitor& v) {
    v.Field("model", model);
    v.Field("color", color);
    v.Field("emissive", emissive);
}

void SkinnedMeshRenderer::Validate(std::vector<std::string>& errors) const {
    if (!model) errors.push_back("a SkinnedMeshRenderer needs a model");
}

void SkinnedMeshRenderer::PoseClip(int layer, const std::string& clip, float time, const ClipFade* from) {
    if (layer < 0 || !model) return;
    if (static_cast<size_t>(layer) >= layers_.size()) layers_.resize(static_cast<size_t>(layer) + 1);
    Layer& l = layers_[static_cast<size_t>(layer)];
    // The whole layer is replaced, so a call without `from` also ends a fade that was under way.
    l = {model->Clip(clip), time};
    if (from) {
        l.fading = true;
        l.from = model->Clip(from->clip);
        l.fromTime = from->time;
        l.progress = std::clamp(from->progress, 0.0f, 1.0f);
    }
    dirty_ = true;
}

void SkinnedMeshRenderer::ApplyClip(const ModelClip* clip, float time, std::vector<glm::vec3>& t,
                                    std::vector<glm::quat>& r, std::vector<glm::vec3>& s) const {
    // Without a clip the arrays keep what the lower layers made; with one, only the joint
    // properties it has channels for are overwritten.
    if (!clip) return;
    for (const ModelChannel& c : clip->channels) {
        glm::vec4 v = Sample(c, time);
        auto j = static_cast<size_t>(c.joint);
        if (c.path == ModelChannel::Path::Translation) t[j] = glm::vec3(v);
        else if (c.path == ModelChannel::Path::Scale) s[j] = glm::vec3(v);
        else r[j] = glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
    }
}

void SkinnedMeshRenderer::Pose() {
    const ModelAsset* m = model.get();
    if (!m) {
        joints_.clear();
        skin_.clear();
        return;
    }
    if (!dirty_ && posed_ == m) return;
    posed_ = m;
    dirty_ = false;
    size_t n = m->joints.size();
    // The joints' parts are worked in storage kept from pose to pose.
    std::vector<glm::vec3>& t = translations_;
    std::vector<glm::vec3>& s = scales_;
    std::vector<glm::quat>& r = rotations_;
    t.resize(n);
    s.resize(n);
    r.resize(n);
    for (size_t j = 0; j < n; ++j) t[j] = m->joints[j].translation, r[j] = m->joints[j].rotation, s[j] = m->joints[j].scale;
    for (const Layer& layer : layers_) {
        if (!layer.fading) {
            ApplyClip(layer.clip, layer.time, t, r, s);
            continue;
        }
        // Both poses over what the layers below made, then the way from the old to the new.
        fromTranslations_ = t, fromRotations_ = r, fromScales_ = s;
        // A fade from no clip therefore starts at the lower layers' pose, and a joint neither clip
        // moves is the same on both sides of the blend.
        ApplyClip(layer.from, layer.fromTime, fromTranslations_, fromRotations_, fromScales_);
        ApplyClip(layer.clip, layer.time, t, r, s);
        for (size_t j = 0; j < n; ++j) {
            t[j] = glm::mix(fromTranslations_[j], t[j], layer.progress);
            s[j] = glm::mix(fromScales_[j], s[j], layer.progress);
            r[j] = glm::slerp(fromRotations_[j], r[j], layer.progress);
        }
    }
    joints_.resize(n);
    skin_.resize(n);
    for (size_t j = 0; j < n; ++j) {
        const ModelJoint& joint = m->joints[j];
        glm::mat4 local = glm::translate(glm::mat4(1), t[j]) * glm::mat4_cast(r[j]) * glm::scale(glm::mat4(1), s[j]);
        // Parents come before their children in the list, so the parent's matrix is already this
        // pose's. A root hangs from its base instead.
        joints_[j] = (joint.parent >= 0 ? joints_[static_cast<size_t>(joint.parent)] : joint.base) * local;
        // Read right to left: inverseBind takes a vertex into the joint's own space, then the
        // joint's current matrix carries it to the new pose.
        skin_[j] = joints_[j] * joint.inverseBind;
    }
}

const std::vector<glm::mat4>& SkinnedMeshRenderer::SkinMatrices() {
    Pose();
    return skin_;
}

glm::mat4 SkinnedMeshRenderer::JointMatrix(const std::string& joint) {
    Pose();
    int j = model ? model->JointIndex(joint) : -1;
    return j >= 0 && static_cast<size_t>(j) < joints_.size() ? joints_[static_cast<size_t>(j)] : glm::mat4(1);
}

}  // namespace engine
