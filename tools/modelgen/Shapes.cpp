/*
 * Generates the triangles of a part's shape at unit size, maps a picture onto them and gives the
 * matrix that places them. BuildShape picks the generator; a sphere and a cylinder are profiles
 * handed to Lathe. The generators send their triangles through Emit, which settles the winding
 * from an outward direction. ShapeUV reads the facing back from that winding and measures at unit
 * size, so it needs triangles as BuildShape returns them, before PartMatrix is applied.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace modelgen {

namespace {

constexpr float kTau = 6.28318530718f;

// Keeps the triangle if it faces along `outward`, else turns it over.
void Emit(std::vector<Triangle>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
    glm::vec3 n = glm::cross(b - a, c - a);
    // Skips triangles with almost no area, such as half of a quad whose edge has shrunk to a point
    // on the axis; they have no usable facing.
    if (glm::length(n) < 1e-9f) return;
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    out.push_back({a, b, c});
}

void Quad(std::vector<Triangle>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
    Emit(out, a, b, c, outward);
    Emit(out, a, c, d, outward);
}

// Step 0 lies at +z and the steps turn towards +x: with 4 segments, step 1 is (radius, y, 0).
glm::vec3 Ring(float radius, float y, int i, int segments) {
    float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    return {radius * std::sin(a), y, radius * std::cos(a)};
}

std::vector<Triangle> Box() {
    std::vector<Triangle> out;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f}) {
            glm::vec3 n(0), u(0), v(0);
            n[axis] = side;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            Quad(out, n - u - v, n + u - v, n + u + v, n - u + v, n);
        }
    return out;
}

// Revolves (radius, y) points about y, closing the ends that stand off the axis.
std::vector<Triangle> Lathe(const std::vector<glm::vec2>& profile, int segments) {
    std::vector<Triangle> out;
    for (size_t p = 1; p < profile.size(); ++p) {
        glm::vec2 lo = profile[p - 1], hi = profile[p];
        glm::vec2 tangent = hi - lo;
        for (int i = 0; i < segments; ++i) {
            glm::vec3 a = Ring(lo.x, lo.y, i, segments), b = Ring(lo.x, lo.y, i + 1, segments);
            glm::vec3 c = Ring(hi.x, hi.y, i + 1, segments), d = Ring(hi.x, hi.y, i, segments);
            // The two unit directions add up to the middle of the segment. With 3 segments or more
            // they are not opposite, so the sum can be normalised.
            glm::vec3 mid = Ring(1, 0, i, segments) + Ring(1, 0, i + 1, segments);
            // Walking the profile, the outside is on the right: up a wall faces out, inwards along a top faces up.
            glm::vec3 outward = glm::normalize(glm::vec3(mid.x, 0, mid.z)) * tangent.y + glm::vec3(0, -tangent.x, 0);
            Quad(out, a, b, c, d, outward);
        }
    }
    auto cap = [&](glm::vec2 end, float facing) {
        // An end on the axis needs no cap, so a bowl's profile can come back down inside to x = 0
        // and stay open on top.
        if (end.x <= 0) return;
        for (int i = 0; i < segments; ++i)
            Emit(out, {0, end.y, 0}, Ring(end.x, end.y, i, segments), Ring(end.x, end.y, i + 1, segments), {0, facing, 0});
    };
    cap(profile.front(), -1);
    cap(profile.back(), 1);
    return out;
}

std::vector<Triangle> Sphere(int segments) {
    // 8 segments give 4 rings, with heights -0.5, -0.354, 0, 0.354 and 0.5. 3 segments would give
    // a single ring running from pole to pole with no width, hence the minimum of 2.
    int rings = std::max(2, segments / 2);
    std::vector<glm::vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        float a = kTau * 0.5f * static_cast<float>(r) / static_cast<float>(rings);
        profile.emplace_back(0.5f * std::sin(a), -0.5f * std::cos(a));
    }
    // Rounding leaves the sine of half a turn slightly off 0; exact zeros put both poles on the
    // axis, where no cap is added.
    profile.front().x = profile.back().x = 0;
    return Lathe(profile, segments);
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Ear clipping of a simple polygon given counter-clockwise.
std::vector<std::array<glm::vec2, 3>> Triangulate(std::vector<glm::vec2> poly) {
    std::vector<std::array<glm::vec2, 3>> tris;
    while (poly.size() > 3) {
        size_t n = poly.size(), ear = n;
        for (size_t i = 0; i < n && ear == n; ++i) {
            glm::vec2 a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
            // A corner that turns right or runs straight cannot be cut off as an ear.
            if (Cross(b - a, c - b) <= 0) continue;
            bool inside = false;
            for (size_t k = 0; k < n && !inside; ++k) {
                glm::vec2 p = poly[k];
                if (p == a || p == b || p == c) continue;
                inside = Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
            }
            if (!inside) ear = i;
        }
        if (ear == n) ear = 0;  // a degenerate outline: cut anyway rather than loop
        tris.push_back({poly[(ear + n - 1) % n], poly[ear], poly[(ear + 1) % n]});
        poly.erase(poly.begin() + static_cast<long>(ear));
    }
    tris.push_back({poly[0], poly[1], poly[2]});
    return tris;
}

std::vector<Triangle> Extrude(std::vector<glm::vec2> outline) {
    float area = 0;
    for (size_t i = 0; i < outline.size(); ++i) area += Cross(outline[i], outline[(i + 1) % outline.size()]);
    // `area` is twice the signed area, negative for a clockwise outline. Triangulate and the
    // outward direction below both need counter-clockwise, and mirroring a part reverses its
    // outline.
    if (area < 0) std::reverse(outline.begin(), outline.end());
    std::vector<Triangle> out;
    for (auto& t : Triangulate(outline))
        for (float z : {-0.5f, 0.5f})
            Emit(out, {t[0], z}, {t[1], z}, {t[2], z}, {0, 0, z});
    for (size_t i = 0; i < outline.size(); ++i) {
        glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        // The edge turned a quarter clockwise: from (0, 0) to (1, 0) along the bottom it gives (0,
        // -1), out of the solid.
        glm::vec3 outward(b.y - a.y, a.x - b.x, 0);
        Quad(out, {a, -0.5f}, {b, -0.5f}, {b, 0.5f}, {a, 0.5f}, outward);
    }
    return out;
}

}  // namespace

std::vector<Triangle> BuildShape(const Part& part) {
    switch (part.shape) {
        case Part::Shape::Box: return Box();
        case Part::Shape::Sphere: return Sphere(part.segments);
        case Part::Shape::Cylinder: return Lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, part.segments);
        case Part::Shape::Lathe: return Lathe(part.points, part.segments);
        case Part::Shape::Extrude: return Extrude(part.points);
    }
    return {};
}

std::array<glm::vec2, 3> ShapeUV(const Part& part, const Triangle& t) {
    std::array<glm::vec2, 3> uv{};
    glm::vec3 n = glm::cross(t[1] - t[0], t[2] - t[0]);
    if (part.shape == Part::Shape::Box) {
        // Each face once, upright on the sides, the right way round seen from outside.
        glm::vec3 a = glm::abs(n);
        for (int k = 0; k < 3; ++k) {
            glm::vec3 p = t[k];
            if (a.y >= a.x && a.y >= a.z) uv[k] = {p.x + 0.5f, (n.y > 0 ? p.z : -p.z) + 0.5f};
            else if (a.x >= a.z) uv[k] = {(n.x > 0 ? p.z : -p.z) + 0.5f, 0.5f - p.y};
            else uv[k] = {(n.z > 0 ? -p.x : p.x) + 0.5f, 0.5f - p.y};
        }
    } else if (part.shape == Part::Shape::Extrude) {
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (glm::vec2 q : part.points) lo = glm::min(lo, q), hi = glm::max(hi, q);
        glm::vec2 size = glm::max(hi - lo, glm::vec2(1e-6f));
        // The back runs the other way across: on an outline from x -1 to 1, x 0.5 gets 0.25 on the
        // front and 0.75 on the back.
        for (int k = 0; k < 3; ++k)
            uv[k] = {(n.z < 0 ? t[k].x - lo.x : hi.x - t[k].x) / size.x, (hi.y - t[k].y) / size.y};
    } else {
        // Round solids: across is the way round (the front, +z, in the middle), down is down.
        float top = 0.5f, bottom = -0.5f;
        if (part.shape == Part::Shape::Lathe) {
            top = -1e30f, bottom = 1e30f;
            for (glm::vec2 q : part.points) top = std::max(top, q.y), bottom = std::min(bottom, q.y);
        }
        glm::vec3 centre = (t[0] + t[1] + t[2]) / 3.0f;
        // +z gives 0.5 and +x gives 0.25; the seam where 0 meets 1 is at -z.
        auto around = [](glm::vec3 p) { return std::atan2(-p.x, p.z) / kTau + 0.5f; };
        float middle = around(centre);
        for (int k = 0; k < 3; ++k) {
            // A corner on the axis takes its triangle's way round; across the back seam, the near side of it.
            bool onAxis = t[k].x * t[k].x + t[k].z * t[k].z < 1e-10f;
            float u = onAxis ? middle : around(t[k]);
            // With the middle at 0.94, a seam corner that came out as 0 becomes 1; otherwise
            // nearly the whole picture would be squeezed into this triangle.
            if (u - middle > 0.5f) u -= 1;
            if (middle - u > 0.5f) u += 1;
            uv[k] = {u, (top - t[k].y) / std::max(top - bottom, 1e-6f)};
        }
    }
    for (glm::vec2& q : uv) q *= part.uv;
    return uv;
}

glm::quat Euler(glm::vec3 degrees) {
    // In this product the rightmost turn acts first: z, then x, then y. Another order gives
    // another pose.
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Scale acts first, along the shape's own axes, then rotation, then position, so a stretched part
// keeps its proportions when turned.
glm::mat4 PartMatrix(const Part& part) {
    return glm::translate(glm::mat4(1), part.position) * glm::mat4_cast(Euler(part.rotation)) *
           glm::scale(glm::mat4(1), part.scale);
}

}  // namespace modelgen
