#pragma once
// Overlap tests between placed collider shapes (internal to the physics module).
#include <btBulletCollisionCommon.h>

#include "engine/physics/ColliderShape.h"

namespace engine {

// A shape where it stands: its description, its Bullet shape and its world pose.
struct PlacedShape {
    const ColliderShape& spec;
    const btConvexShape* shape;
    const btTransform& pose;
};

// Whether the two touch or overlap: boxes against boxes and capsules exactly by their
// geometry, anything with a hull through GJK.
bool PlacedShapesOverlap(const PlacedShape& a, const PlacedShape& b);

}  // namespace engine
