#pragma once
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;
struct PhysicsBody;

// Base of every collision shape on a scene object. A collider takes part in queries and
// trigger pairs exactly while it is enabled on an active object; the object's layer decides
// which queries see it. Shape fields and the trigger flag set right after the collider was
// added count at once; later changes to them count from the next frame.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    glm::vec3 center{0};  // in the object's local space (scaled with it)

    // World-space axis-aligned bounds of the current shape and pose, enabled or not.
    Bounds bounds() const;
    // The shape with the object's world scale `scale` applied.
    virtual ColliderShape Shape(const glm::vec3& scale) const = 0;
    // Whether `shape` is still Shape(scale); asked every frame, so it should not allocate.
    virtual bool ShapeIs(const ColliderShape& shape, const glm::vec3& scale) const { return Shape(scale) == shape; }
    // World pose of the shape's frame: the transform's rotation at the scaled centre.
    void WorldPose(glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const;

    void Fields(FieldVisitor& v) override;

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<PhysicsBody> body_;
};

// World bounds of `shape` placed at `position` with `rotation`.
Bounds ShapeBounds(const ColliderShape& shape, const glm::vec3& position, const glm::quat& rotation);

}  // namespace engine
