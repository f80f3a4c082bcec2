#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(CharacterController);

namespace {
constexpr glm::vec3 kUp(0, 1, 0);
constexpr float kContactOffset = 0.001f;  // kept back from every hit so the next sweep starts clear
constexpr int kSlideIterations = 4;
}  // namespace

ColliderShape CharacterController::Shape(const glm::vec3& scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.axis = 1;
    glm::vec3 a = glm::abs(scale);
    s.radius = std::abs(radius) * std::max(a.x, a.z);
    s.height = std::max(std::abs(height) * a.y, 2 * s.radius);
    return s;
}

void CharacterController::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("height", height);
    v.Field("radius", radius);
    v.Field("skinWidth", skinWidth);
    v.Field("stepOffset", stepOffset);
    v.Field("slopeLimit", slopeLimit);
}

float CharacterController::SweepRadius() const {
    return Shape(transform()->lossyScale()).radius + std::max(0.0f, skinWidth);
}

float CharacterController::HalfSegment() const {
    ColliderShape s = Shape(transform()->lossyScale());
    return std::max(0.0f, s.height * 0.5f - s.radius);
}

bool CharacterController::Walkable(const glm::vec3& normal) const {
    return normal.y >= std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f))) - 1e-5f;
}

bool CharacterController::GroundBelow(const glm::vec3& contact, const glm::vec3& normal) const {
    // A capsule resting on an edge sees a tilted contact normal; the surface just past the
    // contact tells whether there is a floor there or a steep slope.
    glm::vec3 out(-normal.x, 0, -normal.z);
    if (glm::length(out) > 1e-6f) out = glm::normalize(out);
    glm::vec3 from = contact + out * 0.01f + kUp * 0.05f;
    for (auto& hit : Rt().physics().RaycastAll(from, -kUp, 0.1f, PhysicsWorld::kAllLayers, QueryTriggers::Ignore)) {
        if (hit.transform()->IsChildOf(transform())) continue;
        return Walkable(hit.normal);
    }
    return false;
}

// Slides along what it meets. Moving sideways, contacts above the height `climbTop` or too
// steep to walk on act as upright walls, so the motion cannot carry the capsule over them.
glm::vec3 CharacterController::Slide(glm::vec3 center, glm::vec3 motion, bool sideways, float climbTop, int hitFlag,
                                     int& flags) const {
    PhysicsWorld& world = Rt().physics();
    float r = SweepRadius(), hs = HalfSegment();
    glm::vec3 original = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        float len = glm::length(motion);
        if (len < 1e-6f) break;
        glm::vec3 dir = motion / len;
        auto hit = world.CapsuleSweep(center, r, hs, motion, gameObject());
        if (!hit) {
            center += motion;
            break;
        }
        float travel = std::max(0.0f, hit->distance - kContactOffset);
        center += dir * travel;
        flags |= hitFlag;
        glm::vec3 n = hit->normal;
        if (sideways && (!Walkable(n) || hit->point.y > climbTop)) {
            n.y = 0;
            if (glm::length(n) < 1e-4f) break;
            n = glm::normalize(n);
        }
        motion = dir * (len - travel);
        motion -= n * glm::dot(motion, n);
        if (glm::dot(motion, original) <= 0) break;
    }
    return center;
}

CharacterController::Result CharacterController::Attempt(const glm::vec3& start, const glm::vec3& motion,
                                                         float step) const {
    Result r;
    glm::vec3 c = start;
    glm::vec3 horizontal(motion.x, 0, motion.z);
    float rise = step + std::max(0.0f, motion.y);
    if (rise > 0) c = Slide(c, kUp * rise, false, 0, Above, r.flags);
    float stepped = std::clamp(c.y - start.y, 0.0f, step);
    // The rounded foot rides over edges up to the height where its contact turns too steep.
    float foot = start.y - HalfSegment() - SweepRadius();
    float rideOver = SweepRadius() * (1 - std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f))));
    float climbTop = foot + std::max(step, rideOver) + 1e-4f;
    c = Slide(c, horizontal, true, climbTop, Sides, r.flags);

    float drop = stepped + std::max(0.0f, -motion.y);
    if (drop > 0) {
        auto hit = Rt().physics().CapsuleSweep(c, SweepRadius(), HalfSegment(), -kUp * drop, gameObject());
        if (!hit) {
            c -= kUp * drop;
        } else {
            float travel = std::max(0.0f, hit->distance - kContactOffset);
            c -= kUp * travel;
            r.flags |= Below;
            // Resting on an edge above what it may climb is no footing for a step.
            r.grounded = hit->point.y <= climbTop && (Walkable(hit->normal) || GroundBelow(hit->point, hit->normal));
            if (!r.grounded) c = Slide(c, -kUp * (drop - travel), false, 0, Below, r.flags);
        }
    }
    r.center = c;
    return r;
}

int CharacterController::Move(const glm::vec3& motion) {
    glm::vec3 start, scale;
    glm::quat rotation;
    WorldPose(start, rotation, scale);
    // A capsule left sunk into the ground (a seated pose lowers the body) first stands back on it.
    float halfHeight = height * std::abs(scale.y) / 2;
    if (auto ground = Rt().physics().Raycast(start, {0, -1, 0}, halfHeight, Layers::kDefaultRaycastLayers,
                                             QueryTriggers::Ignore)) {
        float sunk = halfHeight - ground->distance;
        if (sunk > 1e-4f) {
            transform()->setPosition(transform()->position() + glm::vec3(0, sunk, 0));
            start.y += sunk;
        }
    }
    bool horizontal = motion.x * motion.x + motion.z * motion.z > 1e-12f;
    float step = grounded_ && horizontal ? std::max(0.0f, stepOffset) : 0.0f;
    Result r = Attempt(start, motion, step);
    // A step is only taken onto walkable ground; otherwise the plain move stands.
    if (step > 0 && !r.grounded) r = Attempt(start, motion, 0);

    transform()->setPosition(transform()->position() + (r.center - start));
    float dt = Rt().time.deltaTime;
    velocity_ = dt > 0 ? (r.center - start) / dt : glm::vec3(0);
    grounded_ = r.grounded;
    flags_ = r.flags;
    return flags_;
}

}  // namespace engine
