#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Interpolation and easing helpers with the conventions the game code expects: forward is +Z,
// up is +Y, interpolation factors are clamped to 0..1 unless the name says otherwise.
namespace engine {

inline float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * Clamp01(t); }
inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

// Spherical interpolation along the shorter arc.
inline glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::normalize(glm::slerp(a, glm::dot(a, b) < 0 ? -b : b, Clamp01(t)));
}

inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    glm::vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len == 0) return target;
    return current + d / len * maxDistance;
}

// The rotation whose forward (+Z) points along `forward` with its up as close to `up` as
// possible. A zero forward gives no rotation; a forward along `up` picks another up.
inline glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0}) {
    float len = glm::length(forward);
    if (len < 1e-7f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 u = glm::length(up) < 1e-7f ? glm::vec3(0, 1, 0) : glm::normalize(up);
    if (std::abs(glm::dot(f, u)) > 0.9999f) u = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::quatLookAtLH(f, u));
}

// Critically damped spring towards `target`, reaching it in about `smoothTime` seconds, with
// the speed kept in `velocity` between calls and limited to `maxSpeed`. A step of no time
// changes nothing.
template <class V>
V SmoothDampVector(const V& current, V target, V& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = std::numeric_limits<float>::infinity()) {
    if (!(deltaTime > 0)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V change = current - target;
    V originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float len = glm::length(change);
    if (len > maxChange) change = change / len * maxChange;
    target = current - change;
    V temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;
    if (glm::dot(originalTarget - current, output - originalTarget) > 0) {
        output = originalTarget;  // no overshoot
        velocity = V(0);
    }
    return output;
}

inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed = std::numeric_limits<float>::infinity()) {
    glm::vec1 v(velocity);
    float out = SmoothDampVector(glm::vec1(current), glm::vec1(target), v, smoothTime, deltaTime, maxSpeed).x;
    velocity = v.x;
    return out;
}
inline glm::vec2 SmoothDamp(const glm::vec2& current, const glm::vec2& target, glm::vec2& velocity, float smoothTime,
                            float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity()) {
    return SmoothDampVector(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}
inline glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity()) {
    return SmoothDampVector(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

}  // namespace engine
