#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Fields.h"

namespace engine {

// The shapes the renderer knows. Sizes follow the usual editor conventions: box 1 on a side,
// sphere 1 across, cylinder 1 across and 2 tall, plane 10 by 10 facing up, quad 1 by 1 facing -Z.
enum class MeshShape { Box, Cylinder, Sphere, Plane, Quad };

// Shape by name ("box", "cylinder", "sphere", "plane", "quad"); false when it is none of them.
bool ShapeFromName(const std::string& name, MeshShape& out);

// One piece of a composed prop, placed relative to the prop's object.
struct MeshPartDesc {
    std::string mesh = "box";
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
    glm::vec4 color{1, 1, 1, 1};
    glm::vec4 emissive{0, 0, 0, 1};
    std::string texture;  // a built texture by name; empty: the renderer's, or plain colour
    float tile = -1;      // metres one repeat of the texture spans; 0: once over each face; <0: the renderer's

    void Fields(FieldVisitor& v) {
        v.Field("mesh", mesh);
        v.Field("position", position);
        v.Field("rotation", rotation);
        v.Field("scale", scale);
        v.Field("color", color);
        v.Field("emissive", emissive);
        v.Field("texture", texture);
        v.Field("tile", tile);
    }
};

// A prop made of shapes (assets/meshes/<name>.json): a chair, a shelf, a fridge.
struct MeshAsset {
    static const char* AssetKind() { return "meshes"; }
    std::vector<MeshPartDesc> parts;
    void Fields(FieldVisitor& v) { v.Field("parts", parts); }
};

}  // namespace engine
