/*
 * Finds where a ray first enters one placed collider shape, giving the distance and the
 * world-space surface normal. RayShape chooses by kind: hulls go to Bullet in world space, while
 * boxes and capsules are solved directly after the ray is turned into the body's own frame. That
 * turn keeps lengths, so a distance found there also holds in the world. An origin inside the
 * shape gives no hit.
 */
#include "engine/physics/RayShapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/physics/PhysicsBody.h"

namespace engine {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Keeps the latest entry and earliest exit over the three slabs. With h = (1, 1, 1), o = (-3, 0,
// 0) and d = (1, 0, 0), x enters at 2 and exits at 4, so t = 2 and n = (-1, 0, 0).
bool RayBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& h, float& t, glm::vec3& n) {
    float tmin = -kInf, tmax = kInf;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them, so it needs only to start between
        // them; this also avoids dividing by zero.
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0) return false;  // inside, or the box lies behind
    t = tmin;
    n = glm::vec3(0);
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return true;
}

// Needs `d` at unit length, which makes the quadratic's leading coefficient 1.
bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float& t) {
    glm::vec3 m = o - c;
    float b = glm::dot(m, d);
    float disc = b * b - (glm::dot(m, m) - r * r);
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

bool RayCapsule(const glm::vec3& o, const glm::vec3& d, int axisIndex, float radius, float halfSegment, float& t,
                glm::vec3& n) {
    glm::vec3 axis(0);
    axis[axisIndex] = 1;
    // Origin inside: no hit.
    float along = std::clamp(glm::dot(o, axis), -halfSegment, halfSegment);
    if (glm::length(o - axis * along) < radius) return false;

    float best = kInf;
    glm::vec3 od = o - axis * glm::dot(o, axis);
    glm::vec3 dd = d - axis * glm::dot(d, axis);
    float a = glm::dot(dd, dd);
    // Near zero the ray runs along the axis, and only the end spheres can stop it.
    if (a > 1e-12f) {
        float b = 2 * glm::dot(od, dd);
        float c = glm::dot(od, od) - radius * radius;
        float disc = b * b - 4 * a * c;
        if (disc >= 0) {
            float tc = (-b - std::sqrt(disc)) / (2 * a);
            if (tc >= 0 && std::abs(glm::dot(o + d * tc, axis)) <= halfSegment) {
                best = tc;
                n = glm::normalize(od + dd * tc);
            }
        }
    }
    for (float side : {-1.0f, 1.0f}) {
        glm::vec3 c = axis * (side * halfSegment);
        float ts;
        // The end spheres lie within the capsule, so the earliest entry found is the capsule's
        // own.
        if (RaySphere(o, d, c, radius, ts) && ts < best) {
            best = ts;
            n = glm::normalize(o + d * ts - c);
        }
    }
    if (best == kInf) return false;
    t = best;
    return true;
}

bool RayHull(const PhysicsBody& body, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float& t,
             glm::vec3& n) {
    const btTransform& placed = body.object.getWorldTransform();
    btGjkEpaSolver2::sResults inside;
    if (btGjkEpaSolver2::SignedDistance(ToBt(origin), 0, body.shape.get(), placed, inside) < 0) return false;
    // The fraction is scaled back by `maxDistance`, which must therefore be finite: 0.25 of 40 is
    // 10.
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btTransform rayFrom(btQuaternion::getIdentity(), from), rayTo(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(rayFrom, rayTo, const_cast<btCollisionObject*>(&body.object), body.shape.get(),
                                    placed, cb);
    if (!cb.hasHit()) return false;
    t = cb.m_closestHitFraction * maxDistance;
    n = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    return true;
}

}  // namespace

// `t` may be overwritten even when this returns false.
bool RayShape(const PhysicsBody& body, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float& t,
              glm::vec3& normal) {
    const ColliderShape& s = body.spec;
    if (s.kind == ColliderShape::Kind::ConvexHull) {
        if (!RayHull(body, origin, dir, maxDistance, t, normal)) return false;
        return t <= maxDistance;
    }
    glm::quat inv = glm::inverse(body.rotation);
    glm::vec3 o = inv * (origin - body.position);
    glm::vec3 d = inv * dir;
    glm::vec3 n;
    // `height` includes both caps: height 2 and radius 0.5 leave a half-segment of 0.5, and a
    // height below the diameter gives a sphere.
    bool hit = s.kind == ColliderShape::Kind::Box
                   ? RayBox(o, d, s.halfExtents, t, n)
                   : RayCapsule(o, d, s.axis, s.radius, std::max(0.0f, s.height * 0.5f - s.radius), t, n);
    if (!hit || t > maxDistance) return false;
    normal = body.rotation * n;
    return true;
}

}  // namespace engine
