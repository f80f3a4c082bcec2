#include "engine/backends/gl/ShapeGeometry.h"

#include <cmath>

namespace engine::gl {

namespace {
constexpr float kPi = 3.14159265f;
constexpr int kSides = 12;  // round shapes stay visibly faceted

// Winds the triangle so that it faces along `outward`, whatever order the corners came in.
void Tri(std::vector<Vertex>& v, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
    glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, outward) < 0) std::swap(b, c), n = -n;
    float len = glm::length(n);
    if (len < 1e-9f) return;
    n /= len;
    v.push_back({a, n});
    v.push_back({b, n});
    v.push_back({c, n});
}

void QuadFace(std::vector<Vertex>& v, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
    Tri(v, a, b, c, outward);
    Tri(v, a, c, d, outward);
}

std::vector<Vertex> Box() {
    std::vector<Vertex> v;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0), u(0), w(0);
            n[axis] = sign;
            u[(axis + 1) % 3] = 0.5f;
            w[(axis + 2) % 3] = 0.5f;
            glm::vec3 c = n * 0.5f;
            QuadFace(v, c - u - w, c + u - w, c + u + w, c - u + w, n);
        }
    return v;
}

std::vector<Vertex> Cylinder() {
    std::vector<Vertex> v;
    auto ring = [](int i, float y) {
        float a = 2 * kPi * static_cast<float>(i) / kSides;
        return glm::vec3(0.5f * std::cos(a), y, 0.5f * std::sin(a));
    };
    for (int i = 0; i < kSides; ++i) {
        glm::vec3 b0 = ring(i, -1), b1 = ring(i + 1, -1), t0 = ring(i, 1), t1 = ring(i + 1, 1);
        glm::vec3 mid = (b0 + b1) * 0.5f;
        QuadFace(v, b0, b1, t1, t0, glm::vec3(mid.x, 0, mid.z));
        Tri(v, glm::vec3(0, 1, 0), t0, t1, glm::vec3(0, 1, 0));
        Tri(v, glm::vec3(0, -1, 0), b0, b1, glm::vec3(0, -1, 0));
    }
    return v;
}

std::vector<Vertex> Sphere() {
    std::vector<Vertex> v;
    const int rings = kSides / 2;
    auto at = [&](int i, int j) {
        float theta = kPi * static_cast<float>(j) / rings, phi = 2 * kPi * static_cast<float>(i) / kSides;
        return 0.5f * glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < kSides; ++i) {
            glm::vec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            glm::vec3 out = a + b + c + d;
            Tri(v, a, b, c, out);
            Tri(v, a, c, d, out);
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
            QuadFace(v, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
            return v;
        }
        case MeshShape::Quad: {
            std::vector<Vertex> v;
            QuadFace(v, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
            return v;
        }
    }
    return {};
}

}  // namespace engine::gl
