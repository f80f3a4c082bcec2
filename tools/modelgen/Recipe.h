#pragma once
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace modelgen {

// Recipes are written in the game's own frame: y up, the character facing +z, x to its left.
// `texture` names a built texture (<textures>/<name>.png) the colour tints.
struct Material {
    std::string name;
    glm::vec4 color{1};
    glm::vec3 emissive{0};
    std::string texture;
};

// Joints rest unrotated; `position` is from the parent joint (from the model's origin for a root).
// A joint with no children may rest scaled (eyelids open, a spoon put away): its parts are
// drawn at full size only where a clip scales the joint to 1.
struct Joint {
    std::string name;
    int parent = -1;
    glm::vec3 position{0};
    glm::vec3 scale{1};
};

// A solid bound wholly to one joint, placed in that joint's frame. Unit sizes: a box 1 on a side,
// a sphere and a cylinder 1 across (the cylinder 1 tall), a lathe's profile in (radius, y), an
// extrusion's outline in (x, y) pushed 1 deep along z; then scaled, rotated, moved.
// A textured part wears its picture once over each face of a box, once round a round solid (the
// picture's middle at its front, +z) from top to bottom, and once over an extrusion's outline;
// `uv` repeats it that many times across and down. A `smooth` part shades round (each corner
// takes the mean of the faces that meet there), as a face or a bowl wants; others shade flat.
struct Part {
    enum class Shape { Box, Sphere, Cylinder, Lathe, Extrude } shape = Shape::Box;
    int joint = 0;
    int material = 0;
    glm::vec3 position{0};
    glm::vec3 rotation{0};  // Euler degrees, the engine's order (y, then x, then z)
    glm::vec3 scale{1};
    int segments = 8;
    std::vector<glm::vec2> points;  // the lathe's profile or the extrusion's outline
    glm::vec2 uv{1};
    bool smooth = false;
};

struct Key {
    float time;
    glm::vec3 value;
};

// Rotation keys are Euler degrees; translation keys are offsets from the joint's rest position.
struct Track {
    enum class Path { Rotation, Translation, Scale } path = Path::Rotation;
    int joint = 0;
    std::vector<Key> keys;
};

struct Clip {
    std::string name;
    float length = 0;
    std::vector<Track> tracks;
};

struct Recipe {
    std::vector<Material> materials;
    std::vector<Joint> joints;
    std::vector<Part> parts;
    std::vector<Clip> clips;
};

// Reads a recipe; on a mistake returns false with `error` naming the file and the field.
bool ReadRecipe(const std::string& path, Recipe& out, std::string& error);

}  // namespace modelgen
