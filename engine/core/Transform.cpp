/*
 * Keeps each pose as local position, rotation and scale and works out world values on demand by
 * walking up the parents, so their cost grows with depth. World setters convert their input into
 * the parent's space before storing it. Writes end in Touch, which lets pose caches notice changes
 * through LastChange. SetParent relinks both sides and passes a resulting change of active state
 * on to the runtime.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

glm::quat EulerDegrees(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 ToEulerDegrees(const glm::quat& q) {
    // Inverse of EulerDegrees (Y * X * Z).
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near a pitch of 90 degrees yaw and roll turn about the same axis, so only their combination
    // can be recovered and yaw takes it all: pitch 90, yaw 30, roll 10 comes back as 90, 20, 0.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0) deg[i] += 360.0f;
    return deg;
}

glm::vec3 Transform::localEulerAngles() const { return ToEulerDegrees(localRot_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(EulerDegrees(d)); }

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1), localPos_) * glm::mat4_cast(localRot_) *
                  glm::scale(glm::mat4(1), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * m : m;
}

glm::vec3 Transform::position() const {
    return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPos_, 1)) : localPos_;
}

glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRot_ : localRot_; }

glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

// With a parent at (10, 0, 0) and scale 2, world (14, 0, 0) is stored as local (2, 0, 0).
void Transform::setPosition(const glm::vec3& p) {
    localPos_ = parent_ ? glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(p, 1)) : p;
    Touch();
}

void Transform::setRotation(const glm::quat& r) {
    localRot_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * r : r);
    Touch();
}

glm::vec3 Transform::eulerAngles() const { return ToEulerDegrees(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(EulerDegrees(d)); }

void Transform::Rotate(const glm::vec3& d, bool world) {
    glm::quat q = EulerDegrees(d);
    // Multiplying on the left turns about world axes, on the right about local ones.
    if (world) setRotation(q * rotation());
    else setLocalRotation(localRot_ * q);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 u = up;
    // A direction along up leaves the sideways axis undefined, so another up is used.
    if (std::abs(glm::dot(dir, glm::normalize(u))) > 0.9999f) u = glm::vec3(0, 0, 1);
    // glm::quatLookAtLH looks down +Z, our forward.
    setRotation(glm::quatLookAtLH(dir, u));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // A parent below this transform would close a loop, and the walks up the parents would never
    // end.
    if (parent && parent->IsChildOf(this)) return;
    const bool wasActive = owner_->activeInHierarchy();
    // World values are read through parent_, so they must be taken before it changes.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1);
        // Componentwise: world scale 3 under a parent of scale 2 becomes local 1.5.
        localScale_ = ws / ps;
    }
    Touch();
    owner_->OnParentChanged();
    // Into or out of an inactive parent: the same as switching the object off or on.
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt || !rt->IsLive(owner_)) return;
    const bool isActive = owner_->activeInHierarchy();
    if (wasActive && !isActive) rt->Deactivate(owner_);
    else if (!wasActive && isActive) rt->Activate(owner_);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes the first child whose name matches at each level; a missing part gives null, and an empty
// path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as its own child; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// A moved ancestor stamps only itself: with own stamp 3 and parent stamp 7 this returns 7, so a
// pose cached at 5 is stale.
uint64_t Transform::LastChange() const {
    uint64_t newest = 0;
    for (const Transform* t = this; t; t = t->parent_) newest = std::max(newest, t->stamp_);
    return newest;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

}  // namespace engine
