#include "engine/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsBody.h"

namespace engine {

namespace {

using Kind = ColliderShape::Kind;

// Separating axes of two oriented boxes (the faces of each and the nine edge crossings).
bool BoxBox(const glm::vec3& ea, const btTransform& ta, const glm::vec3& eb, const btTransform& tb) {
    const btMatrix3x3& A = ta.getBasis();
    const btMatrix3x3& B = tb.getBasis();
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = A.getColumn(i).dot(B.getColumn(j));
            // Nearly parallel edges make a cross product of nothing: a hair of slack keeps it safe.
            AbsR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    const float t[3] = {d.dot(A.getColumn(0)), d.dot(A.getColumn(1)), d.dot(A.getColumn(2))};
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            const float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// Squared distance from a point to the box of half extents `e` around the origin.
float PointBoxSq(const glm::vec3& p, const glm::vec3& e) {
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        const float out = std::max(std::abs(p[i]) - e[i], 0.0f);
        sum += out * out;
    }
    return sum;
}

// Squared distance from the segment p0 + t d (t in [0, 1]) to the box around the origin. Along
// the segment it is a convex sum of squares that changes form only where a coordinate crosses a
// face plane; between those points it is one quadratic, minimised in closed form.
float SegmentBoxSq(const glm::vec3& p0, const glm::vec3& d, const glm::vec3& e) {
    float cuts[8];
    int n = 0;
    cuts[n++] = 0;
    cuts[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) continue;
        for (float face : {-e[i], e[i]}) {
            const float t = (face - p0[i]) / d[i];
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    std::sort(cuts, cuts + n);
    float best = PointBoxSq(p0, e);
    for (int k = 0; k + 1 < n; ++k) {
        const float mid = 0.5f * (cuts[k] + cuts[k + 1]);
        float a = 0, b = 0;
        for (int i = 0; i < 3; ++i) {
            const float at = p0[i] + mid * d[i];
            const float face = at > e[i] ? e[i] : at < -e[i] ? -e[i] : 0;
            if (face == 0) continue;
            a += d[i] * d[i];
            b += d[i] * (p0[i] - face);
        }
        const float t = a > 0 ? std::clamp(-b / a, cuts[k], cuts[k + 1]) : cuts[k + 1];
        best = std::min(best, PointBoxSq(p0 + t * d, e));
    }
    return best;
}

bool BoxCapsule(const glm::vec3& e, const btTransform& box, const ColliderShape& capsule, const btTransform& pose) {
    const float half = std::max(0.0f, capsule.height * 0.5f - capsule.radius);
    const btVector3 axis = pose.getBasis().getColumn(capsule.axis) * half;
    const btTransform toBox = box.inverse();
    const btVector3 p0 = toBox * (pose.getOrigin() - axis);
    const btVector3 p1 = toBox * (pose.getOrigin() + axis);
    const glm::vec3 from = ToGlm(p0);
    return SegmentBoxSq(from, ToGlm(p1) - from, e) <= capsule.radius * capsule.radius;
}

}  // namespace

bool PlacedShapesOverlap(const PlacedShape& a, const PlacedShape& b) {
    const Kind ka = a.spec.kind, kb = b.spec.kind;
    if (ka == Kind::Box && kb == Kind::Box) return BoxBox(a.spec.halfExtents, a.pose, b.spec.halfExtents, b.pose);
    if (ka == Kind::Box && kb == Kind::Capsule) return BoxCapsule(a.spec.halfExtents, a.pose, b.spec, b.pose);
    if (ka == Kind::Capsule && kb == Kind::Box) return BoxCapsule(b.spec.halfExtents, b.pose, a.spec, a.pose);
    return ShapesOverlap(a.shape, a.pose, b.shape, b.pose);
}

}  // namespace engine
