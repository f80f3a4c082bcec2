/*
 * Translates collider shapes into Bullet convex shapes and tests two placed shapes for overlap.
 */
#include "engine/physics/PhysicsBody.h"

#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace engine {

std::unique_ptr<btConvexShape> BuildShape(const ColliderShape& spec) {
    switch (spec.kind) {
        case ColliderShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(spec.halfExtents));
            box->setMargin(0);
            return box;
        }
        case ColliderShape::Kind::Capsule: {
            // Bullet wants the length between the cap centres: height 2 with radius 0.5 gives 1. A
            // height below the diameter becomes a sphere.
            float cylinder = std::max(0.0f, spec.height - 2 * spec.radius);
            if (spec.axis == 0) return std::make_unique<btCapsuleShapeX>(spec.radius, cylinder);
            if (spec.axis == 2) return std::make_unique<btCapsuleShapeZ>(spec.radius, cylinder);
            return std::make_unique<btCapsuleShape>(spec.radius, cylinder);
        }
        case ColliderShape::Kind::ConvexHull: {
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounds update, which then runs once after the last point
            // instead of for each one.
            for (auto& p : spec.points) hull->addPoint(ToBt(p), false);
            hull->recalcLocalAabb();
            hull->setMargin(0);
            return hull;
        }
    }
    return nullptr;
}

bool ShapesOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    // GJK measures the shapes' cores; the margins (a capsule's radius) lie around them.
    btGjkEpaSolver2::sResults r;
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    // Coinciding origins would give GJK a zero start direction, so an arbitrary axis stands in.
    if (guess.length2() < 1e-12f) guess = btVector3(1, 0, 0);
    // Distance returns false when it finds no separation, which means the cores already overlap.
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r)) return true;
    // Capsules of radius 0.5 with cores 0.9 apart overlap, as 0.9 <= 1; exact touching counts too.
    return r.distance <= a->getMargin() + b->getMargin();
}

}  // namespace engine
