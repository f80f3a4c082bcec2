#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An upright capsule moved by code, not by forces: Move slides it along the solid colliders
// it meets, climbs ledges up to `stepOffset`, keeps off slopes steeper than `slopeLimit` and
// stays `skinWidth` clear of surfaces. Colliders on its own object and below are not obstacles
// (what the character carries does not block it). It is a collider too: rays and trigger
// volumes see it.
class CharacterController : public Collider {
public:
    enum CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };

    float height = 2;
    float radius = 0.5f;
    float skinWidth = 0.08f;
    float stepOffset = 0.3f;
    float slopeLimit = 45;  // degrees

    // Moves by `motion` (world units) and returns what was touched on the way.
    int Move(const glm::vec3& motion);

    bool isGrounded() const { return grounded_; }
    int collisionFlags() const { return flags_; }
    glm::vec3 velocity() const { return velocity_; }  // of the last move, per second of frame time

    ColliderShape Shape(const glm::vec3& scale) const override;
    void Fields(FieldVisitor& v) override;

private:
    struct Result {
        glm::vec3 center;
        int flags = None;
        bool grounded = false;
    };
    Result Attempt(const glm::vec3& start, const glm::vec3& motion, float step) const;
    glm::vec3 Slide(glm::vec3 center, glm::vec3 motion, bool sideways, float climbTop, int hitFlag, int& flags) const;
    bool Walkable(const glm::vec3& normal) const;
    bool GroundBelow(const glm::vec3& contact, const glm::vec3& normal) const;
    float SweepRadius() const;
    float HalfSegment() const;

    bool grounded_ = false;
    int flags_ = None;
    glm::vec3 velocity_{0};
};

}  // namespace engine
