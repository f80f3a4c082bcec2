#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// Position, rotation and scale relative to a parent. Forward is +Z, up is +Y, right is +X.
class Transform : public Object {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }

    glm::vec3 localPosition() const { return localPos_; }
    glm::quat localRotation() const { return localRot_; }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p) { localPos_ = p; Touch(); }
    void setLocalRotation(const glm::quat& r) { localRot_ = glm::normalize(r); Touch(); }
    void setLocalScale(const glm::vec3& s) { localScale_ = s; Touch(); }
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& r);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    // Relative turn in degrees; about local axes unless `world` is set.
    void Rotate(const glm::vec3& eulerDegrees, bool world = false);
    void Translate(const glm::vec3& delta) { setPosition(position() + delta); }
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

    glm::mat4 localToWorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;

    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;  // "a/b" below this transform
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;

    // Change tracking for caches of world poses (physics): every write stamps the transform
    // with the next value of one global counter. A world pose may have changed since `stamp`
    // exactly when LastChange() (the newest stamp on the parent chain) is above it.
    static uint64_t ChangeEpoch() { return epoch_; }
    uint64_t LastChange() const;

private:
    friend class GameObject;
    friend class Runtime;
    void Touch() { stamp_ = ++epoch_; }
    inline static uint64_t epoch_ = 0;
    uint64_t stamp_ = 0;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPos_{0};
    glm::quat localRot_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
};

// Euler angles in degrees applied Z, then X, then Y (yaw about up last), as level designers expect.
glm::quat EulerDegrees(const glm::vec3& degrees);
glm::vec3 ToEulerDegrees(const glm::quat& q);

}  // namespace engine
