/*
 * Builds triangle lists for the basic shapes, with no shared vertices, so that each triangle
 * carries one normal at its three corners. BuildShape picks a shape, its builder works out corners
 * and a Face for each side, and all of them pass through Tri, which fixes the winding and the
 * normal. Sizes are at scale 1: the box is 1 wide, the cylinder 2 tall with radius 0.5, the sphere
 * has radius 0.5, the plane is 10 by 10 and the quad 1 by 1.
 */
#include "engine/backends/gl/ShapeGeometry.h"

#include <cmath>

namespace engine::gl {

namespace {
constexpr float kPi = 3.14159265f;
constexpr int kSides = 12;  // round shapes stay visibly faceted

struct Corner {
    glm::vec3 p;
    glm::vec2 uv;
};

// The outward vector only has to point to the right side; Tri uses the sign of its dot product and
// not its length.
struct Face {
    glm::vec3 outward;
    glm::vec4 uAxis, vAxis;
};

// Winds the triangle so that it faces along `outward`, whatever order the corners came in.
void Tri(std::vector<Vertex>& v, Corner a, Corner b, Corner c, const Face& f) {
    glm::vec3 n = glm::cross(b.p - a.p, c.p - a.p);
    if (glm::dot(n, f.outward) < 0) std::swap(b, c), n = -n;
    float len = glm::length(n);
    // At the top of the sphere two corners of a triangle coincide; its cross product is zero, and
    // dividing by that length would give a normal that is not a number.
    if (len < 1e-9f) return;
    n /= len;
    for (const Corner& k : {a, b, c}) v.push_back({k.p, n, k.uv, f.uAxis, f.vAxis});
}

// The corners must go round the edge in order, since the quad is cut along a to c; Tri then turns
// both halves the right way.
void QuadFace(std::vector<Vertex>& v, Corner a, Corner b, Corner c, Corner d, const Face& f) {
    Tri(v, a, b, c, f);
    Tri(v, a, c, d, f);
}

// The viewer's right when facing a surface whose outward normal is `n`, with y up (the view is
// left-handed).
glm::vec3 RightSeenFrom(glm::vec3 n) { return glm::cross(glm::vec3(0, 1, 0), -n); }

std::vector<Vertex> Box() {
    std::vector<Vertex> v;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0);
            n[axis] = sign;
            glm::vec3 u, w;
            // Facing up or down, RightSeenFrom would return zero because the normal is parallel to
            // y, so these two faces take x for u, and z by sign for v.
            if (axis == 1) u = {1, 0, 0}, w = {0, 0, sign};
            else u = RightSeenFrom(n), w = {0, 1, 0};
            glm::vec3 c = n * 0.5f, hu = u * 0.5f, hw = w * 0.5f;
            Face f{n, glm::vec4(u, 1), glm::vec4(w, 1)};
            QuadFace(v, {c - hu - hw, {0, 0}}, {c + hu - hw, {1, 0}}, {c + hu + hw, {1, 1}}, {c - hu + hw, {0, 1}}, f);
        }
    return v;
}

std::vector<Vertex> Cylinder() {
    std::vector<Vertex> v;
    auto ring = [](int i, float y) {
        float a = 2 * kPi * static_cast<float>(i) / kSides;
        return glm::vec3(0.5f * std::cos(a), y, 0.5f * std::sin(a));
    };
    Face top{{0, 1, 0}, {1, 0, 0, 1}, {0, 0, 1, 1}}, bottom{{0, -1, 0}, {1, 0, 0, 1}, {0, 0, -1, 1}};
    auto capUV = [](glm::vec3 p, float flip) { return glm::vec2(p.x + 0.5f, flip * p.z + 0.5f); };
    for (int i = 0; i < kSides; ++i) {
        glm::vec3 b0 = ring(i, -1), b1 = ring(i + 1, -1), t0 = ring(i, 1), t1 = ring(i + 1, 1);
        glm::vec3 mid = (b0 + b1) * 0.5f, out(mid.x, 0, mid.z);
        // Around the side the way a viewer's right goes, once round the whole circumference.
        glm::vec3 along = glm::normalize(RightSeenFrom(out));
        // Each side takes a twelfth of u: side 3 runs from 0.25 to 0.333.
        float u0 = static_cast<float>(i) / kSides, u1 = static_cast<float>(i + 1) / kSides;
        if (glm::dot(b1 - b0, along) < 0) u0 = 1 - u0, u1 = 1 - u1;
        // Radius 0.5 gives a circumference of pi, and the side is 2 high, from -1 to 1; the scene
        // shader needs these lengths to repeat a texture at a fixed size.
        Face side{out, glm::vec4(along, kPi), {0, 1, 0, 2}};
        QuadFace(v, {b0, {u0, 0}}, {b1, {u1, 0}}, {t1, {u1, 1}}, {t0, {u0, 1}}, side);
        Tri(v, {glm::vec3(0, 1, 0), {0.5f, 0.5f}}, {t0, capUV(t0, 1)}, {t1, capUV(t1, 1)}, top);
        Tri(v, {glm::vec3(0, -1, 0), {0.5f, 0.5f}}, {b0, capUV(b0, -1)}, {b1, capUV(b1, -1)}, bottom);
    }
    return v;
}

std::vector<Vertex> Sphere() {
    std::vector<Vertex> v;
    const int rings = kSides / 2;
    auto at = [&](int i, int j) {
        float theta = kPi * static_cast<float>(j) / rings, phi = 2 * kPi * static_cast<float>(i) / kSides;
        glm::vec3 p = 0.5f * glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        return Corner{p, {1 - static_cast<float>(i) / kSides, 1 - static_cast<float>(j) / rings}};
    };
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < kSides; ++i) {
            Corner a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            // The sphere is centred on the origin, so the sum of the four corners already points
            // outwards.
            glm::vec3 out = a.p + b.p + c.p + d.p;
            glm::vec3 along = glm::normalize(RightSeenFrom(glm::vec3(out.x, 0, out.z) + glm::vec3(1e-4f, 0, 0)));
            Face f{out, glm::vec4(along, kPi), {0, 1, 0, kPi * 0.5f}};
            Tri(v, a, b, c, f);
            Tri(v, a, c, d, f);
        }
    return v;
}
}  // namespace

std::vector<Vertex> BuildShape(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box: return Box();
        case MeshShape::Cylinder: return Cylinder();
        case MeshShape::Sphere: return Sphere();
        case MeshShape::Plane: {
            std::vector<Vertex> v;
            Face up{{0, 1, 0}, {1, 0, 0, 10}, {0, 0, 1, 10}};
            QuadFace(v, {{-5, 0, -5}, {0, 0}}, {{5, 0, -5}, {1, 0}}, {{5, 0, 5}, {1, 1}}, {{-5, 0, 5}, {0, 1}}, up);
            return v;
        }
        case MeshShape::Quad: {
            std::vector<Vertex> v;
            Face front{{0, 0, -1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
            QuadFace(v, {{-0.5f, -0.5f, 0}, {0, 0}}, {{0.5f, -0.5f, 0}, {1, 0}}, {{0.5f, 0.5f, 0}, {1, 1}},
                     {{-0.5f, 0.5f, 0}, {0, 1}}, front);
            return v;
        }
    }
    // Reached only for a value outside the listed shapes; the caller gets an empty list.
    return {};
}

}  // namespace engine::gl
