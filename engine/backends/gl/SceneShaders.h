/*
 * Supplies the GLSL source of the scene's vertex and fragment stages, both carrying one lighting
 * block so that either can call Lighting. With SKINNED defined, the vertex stage sums the light
 * per corner and the fragment stage reads the interpolated sums; without it, the vertex stage
 * hands on light indices, normal and shadow coordinates, and the fragment stage does the sum. Both
 * stages of a program need the same defines, or their varyings do not match. A light list ends at
 * its first index of 16 or more, so entries after that are not read.
 */
#pragma once
#include <string>

namespace engine::gl {

// Lighting with flat (per-face) normals; point and spot lights with a smooth fall-off to zero
// at their range, and directional ones (the moon, straight down, no highlight) that light a face
// alike all over, so they are found per corner; exponential-squared fog towards the fog colour.
// Shapes are lit per pixel; posed models (SKINNED), whose triangles are a few pixels each at our
// resolution, per corner. Software GL runs both sides of a branch that goes differently for
// pixels of one block, so the video picture is compiled only into the program for screens
// (PICTURES), each shape loops over its own lights only (up to four), and no pixel asks which
// kind of light it has.
inline const char* kSceneLighting = R"(
#define MAX_LIGHTS 17
// One formula for point lights and spots: a point light is a spot whose cone takes in everything.
uniform vec4 uLightPos[MAX_LIGHTS];    // xyz position, w one over the range squared
uniform vec4 uLightColor[MAX_LIGHTS];  // rgb colour times intensity, w cosine where the cone is at full strength
uniform vec4 uLightDir[MAX_LIGHTS];    // xyz the way it shines, w cosine where the cone ends
uniform vec3 uCamera;
uniform float uReflection;
uniform sampler2DShadow uShadowMap;
uniform int uShadowLights;             // the first lights have the shadow maps of their own index
uniform vec3 uSunColor[2];             // directional lights, shining straight down: the same over a face

vec3 Sunlight(vec3 n) { return max(n.y, 0.0) * (uSunColor[0] + uSunColor[1]); }

// 1 lit, 0 in shadow; outside the light's picture counts as lit. The picture's outermost texels
// count as outside too: the four blended taps there reach into the other light's picture (or the
// clamped edge), which dotted a line along the wall where the picture ends.
float Shadow(int map, vec4 c) {
    if (c.w <= 0.0) return 1.0;
    vec3 q = c.xyz / c.w;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    vec2 low = vec2(float(map) * 0.5, 0.0) + texel, high = low + vec2(0.5, 1.0) - 2.0 * texel;
    if (any(lessThan(q.xy, low)) || any(greaterThan(q.xy, high)) || q.z > 1.0) return 1.0;
    return textureLod(uShadowMap, q, 0.0);
}

// What a point at `p` facing `n` gets from its lights: light to multiply its colour by, and
// highlight to add. `shadow0` and `shadow1` are where it lies in the two shadow maps.
void Lighting(vec3 p, vec3 n, ivec4 lights, vec4 shadow0, vec4 shadow1, out vec3 diffuseSum, out vec3 specSum) {
    diffuseSum = vec3(0.0);
    specSum = vec3(0.0);
    vec3 toEye = normalize(uCamera - p);
    // A shape's own lights come first in its list, then the light of no colour: the loop stops
    // there, and software GL leaves a loop as soon as every pixel of a block has left it.
    for (int k = 0; k < 4 && lights[k] < MAX_LIGHTS - 1; ++k) {
        int i = lights[k];
        vec3 d = uLightPos[i].xyz - p;
        float dd = dot(d, d);
        float x2 = min(dd * uLightPos[i].w, 1.0);
        vec3 l = d * inversesqrt(max(dd, 1e-8));
        float f = 1.0 - x2;
        float att = f * f / (1.0 + 4.0 * x2) * smoothstep(uLightDir[i].w, uLightColor[i].w, dot(-l, uLightDir[i].xyz));
        // Only a light with a shadow map looks it up: the same for every pixel of a shape, so
        // software GL skips it for the others.
        if (i < uShadowLights) att *= Shadow(i, i == 0 ? shadow0 : shadow1);
        float diffuse = max(dot(n, l), 0.0);
        float h = max(dot(n, normalize(l + toEye)), 0.0);
        h *= h;
        h *= h;
        h *= h;
        h *= h;  // a sixteenth power, cheaper than pow in software
        float spec = diffuse > 0.0 ? h * 0.25 * uReflection : 0.0;
        diffuseSum += diffuse * att * uLightColor[i].rgb;
        specSum += spec * att * uLightColor[i].rgb;
    }
}
)";

// iModel fills locations 5 to 8, one a column. Light indices arrive as floats, so 0.5 is added
// before the cut to integers: 2.9999 still gives 3. The 0.04 lift along the normal keeps a surface
// from shadowing itself. Where iMaterial.y is above zero, the 0..1 uv becomes world length over
// repeat length: a face 1 long stretched to 3, with a repeat of 0.5, gets u from 0 to 6. At zero
// the uv stays 0..1, which also avoids the division; the scroll is added after either.
inline const std::string kSceneVertex = std::string(R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
#ifdef SKINNED
// A posed model (its joints already applied), its material's colour in the vertex.
layout(location = 14) in vec4 aColor;
#else
layout(location = 3) in vec4 aUAxis;
layout(location = 4) in vec4 aVAxis;
#endif
layout(location = 5) in mat4 iModel;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iEmissive;
layout(location = 11) in vec4 iPicture;
layout(location = 12) in vec4 iLights;
layout(location = 13) in vec4 iMaterial;  // texture layer, metres a repeat spans (0: once a face), scroll
uniform mat4 uViewProj;
uniform float uTime;
uniform mat4 uShadowLookup[2];
out vec3 vLocal;
out vec2 vUV;
flat out float vLayer;
flat out vec2 vPicture;
out vec3 vWorld;
out vec4 vColor;
out vec3 vEmissive;
#ifdef SKINNED
out vec3 vDiffuse;
out vec3 vSpecular;
#else
flat out ivec4 vLights;
flat out vec3 vSun;
out vec3 vNormal;
// Where the point lies in each shadow map, lifted off its surface along the normal. The lookup is
// projective, so it is found per corner and divided per pixel.
out vec4 vShadow0;
out vec4 vShadow1;
#endif
)") + kSceneLighting + R"(
void main() {
#ifdef SKINNED
    vColor = iColor * aColor;
#else
    vColor = iColor;
#endif
    vec4 world = iModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vec3 normal = normalize(mat3(iModel) * aNormal);
    vec4 lifted = vec4(world.xyz + normal * 0.04, 1.0);
    vec4 shadow0 = uShadowLookup[0] * lifted;
    vec4 shadow1 = uShadowLookup[1] * lifted;
    vEmissive = iEmissive.rgb;
    vLocal = aPos;
    vLayer = iMaterial.x;
    vUV = aUV;
    vPicture = iPicture.xy;
    ivec4 lights = ivec4(iLights + 0.5);
#ifdef SKINNED
    Lighting(world.xyz, normal, lights, shadow0, shadow1, vDiffuse, vSpecular);
    vDiffuse += Sunlight(normal);
#else
    vSun = Sunlight(normal);
    if (iMaterial.y > 0.0) {
        mat3 m = mat3(iModel);
        vec2 metres = aUV * vec2(aUAxis.w * length(m * aUAxis.xyz), aVAxis.w * length(m * aVAxis.xyz));
        vUV = metres / iMaterial.y;
    }
    vUV += iMaterial.zw * uTime;
    vLights = lights;
    vNormal = normal;
    vShadow0 = shadow0;
    vShadow1 = shadow1;
#endif
    gl_Position = uViewProj * world;
}
)";

// Fog keeps exp(-f * f) of the lit colour, f being density times distance: density 0.02 at 50
// units gives f = 1 and leaves about 37 percent. Highlight and emission are added after the base
// colour is multiplied, so a dark texture does not dim them. vNormal needs no normalising here
// because a flat face has the same normal at its corners. Picture takes local x and y from
// -0.5..0.5 to 0..1, and any kind other than 1 or 2, zero included, falls through to its last
// picture, so PICTURES suits only shapes that show one.
inline const std::string kSceneFragment = std::string(kSceneLighting) + R"(
uniform vec3 uAmbient;
uniform vec4 uFog;                     // rgb colour, a density (0: none)
uniform sampler2DArray uTextures;
in vec3 vLocal;
in vec2 vUV;
flat in float vLayer;
flat in vec2 vPicture;                 // which video picture (0: none), seconds into it
in vec3 vWorld;
in vec4 vColor;
in vec3 vEmissive;
#ifdef SKINNED
in vec3 vDiffuse;
in vec3 vSpecular;
#else
flat in ivec4 vLights;                 // this shape's lights
flat in vec3 vSun;
in vec3 vNormal;
in vec4 vShadow0;
in vec4 vShadow1;
#endif
out vec4 fragColor;

#ifdef PICTURES
float Hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }

// The television's pictures, drawn across the surface's local x and y.
vec3 Picture(int kind, vec2 uv, float t) {
    if (kind == 1) {
        vec3 bars[7] = vec3[7](vec3(0.75), vec3(0.75, 0.75, 0.0), vec3(0.0, 0.75, 0.75), vec3(0.0, 0.75, 0.0),
                               vec3(0.75, 0.0, 0.75), vec3(0.75, 0.0, 0.0), vec3(0.0, 0.0, 0.75));
        vec3 c = bars[int(clamp(uv.x, 0.0, 0.999) * 7.0)];
        if (uv.y < 0.22) c = vec3(step(0.5, fract(uv.x * 4.0)) * 0.2 + 0.05);
        return c * (0.92 + 0.08 * sin(uv.y * 300.0 + t * 20.0));
    }
    if (kind == 2) {
        float n = Hash(floor(uv * vec2(160.0, 120.0)) + floor(t * 30.0) * vec2(7.0, 13.0));
        return vec3(n) * (0.75 + 0.25 * sin(uv.y * 40.0 - t * 8.0));
    }
    vec3 c = mix(vec3(1.0, 0.75, 0.1), vec3(0.9, 0.2, 0.3), uv.y);
    float bowl = smoothstep(0.32, 0.30, length((uv - vec2(0.5, 0.45)) * vec2(1.6, 1.0)));
    c = mix(c, vec3(1.0, 0.95, 0.85) * (0.9 + 0.1 * sin(t * 3.0)), bowl);
    float stripe = step(0.85, uv.y) * step(0.5, fract(uv.x * 8.0 - t * 0.5));
    return mix(c, vec3(0.2, 0.1, 0.6), stripe);
}
#endif

void main() {
    vec3 base = vColor.rgb * texture(uTextures, vec3(vUV, vLayer)).rgb;
#ifdef SKINNED
    vec3 diffuse = vDiffuse, specular = vSpecular;
#else
    vec3 diffuse, specular;
    Lighting(vWorld, vNormal, vLights, vShadow0, vShadow1, diffuse, specular);
    diffuse += vSun;
#endif
    vec3 lit = base * (uAmbient + diffuse) + specular + vEmissive;
#ifdef PICTURES
    lit += Picture(int(vPicture.x + 0.5), vLocal.xy + 0.5, vPicture.y);
#endif
    if (uFog.a > 0.0) {
        float f = uFog.a * length(uCamera - vWorld);
        lit = mix(uFog.rgb, lit, exp(-f * f));
    }
    fragColor = vec4(lit, vColor.a);
}
)";

}  // namespace engine::gl
