#pragma once

namespace engine::gl {

// Per-pixel lighting with flat (per-face) normals; point, spot and directional lights with a
// smooth fall-off to zero at their range; exponential-squared fog towards the fog colour.
inline const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmissive;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmissive;
void main() {
    vec4 world = iModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iModel) * aNormal;
    vColor = iColor;
    vEmissive = iEmissive.rgb;
    gl_Position = uViewProj * world;
}
)";

inline const char* kSceneFragment = R"(
#define MAX_LIGHTS 16
uniform int uLightCount;
uniform vec4 uLightPos[MAX_LIGHTS];    // xyz position, w range
uniform vec4 uLightColor[MAX_LIGHTS];  // rgb colour times intensity, w type (0 point, 1 spot, 2 directional)
uniform vec4 uLightDir[MAX_LIGHTS];    // xyz the way it shines, w cosine of the cone's half angle
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform float uReflection;
uniform vec4 uFog;                     // rgb colour, a density (0: none)
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmissive;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(uCamera - vWorld);
    vec3 base = vColor.rgb;
    vec3 lit = uAmbient * base;
    for (int i = 0; i < uLightCount; ++i) {
        vec3 l;
        float att = 1.0;
        if (uLightColor[i].w > 1.5) {
            l = -uLightDir[i].xyz;
        } else {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            float x = clamp(dist / uLightPos[i].w, 0.0, 1.0);
            att = (1.0 - x * x) * (1.0 - x * x) / (1.0 + 4.0 * x * x);
            if (uLightColor[i].w > 0.5) {
                float c = dot(-l, uLightDir[i].xyz);
                float edge = uLightDir[i].w;
                att *= smoothstep(edge, mix(edge, 1.0, 0.25), c);
            }
        }
        float diffuse = max(dot(n, l), 0.0);
        float spec = diffuse > 0.0 ? pow(max(dot(n, normalize(l + toEye)), 0.0), 24.0) * 0.25 * uReflection : 0.0;
        lit += (base * diffuse + vec3(spec)) * uLightColor[i].rgb * att;
    }
    lit += vEmissive;
    if (uFog.a > 0.0) {
        float f = uFog.a * length(uCamera - vWorld);
        lit = mix(uFog.rgb, lit, exp(-f * f));
    }
    fragColor = vec4(lit, vColor.a);
}
)";

}  // namespace engine::gl
