#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_precision.hpp>

namespace engine {

// One corner of a triangle, in the game's frame, with its material's colour baked in.
struct ModelVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
    glm::u8vec4 joints;
    glm::vec4 weights;
};

struct ModelJoint {
    std::string name;
    int parent = -1;  // an earlier joint, or none
    glm::vec3 translation{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
    glm::mat4 inverseBind{1};
    glm::mat4 base{1};  // for a root: where the nodes above the skeleton put it
};

// One animated property of one joint: times in seconds, values (xyz, or a quaternion's xyzw).
struct ModelChannel {
    enum class Path { Translation, Rotation, Scale } path = Path::Rotation;
    int joint = 0;
    std::vector<float> times;
    std::vector<glm::vec4> values;
};

struct ModelClip {
    std::string name;
    float length = 0;  // the latest key of any channel
    std::vector<ModelChannel> channels;
};

// A texture of the model, decoded to RGBA.
struct ModelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// A run of triangles drawn together: those of one texture (or of none).
struct ModelSurface {
    int image = -1;
    uint32_t first = 0, count = 0;  // vertices
};

// A skinned model read from glTF 2.0 (models/<name>.gltf): triangles, joints, named clips.
// glTF is right-handed; everything here is already mirrored into the game's left-handed frame.
struct ModelAsset {
    static const char* AssetKind() { return "models"; }
    static constexpr int kMaxJoints = 32;

    std::string name;
    std::vector<ModelVertex> vertices;
    std::vector<ModelSurface> surfaces;
    std::vector<ModelImage> images;
    std::vector<ModelJoint> joints;
    std::vector<ModelClip> clips;
    glm::vec3 boundsCentre{0};  // of the rest pose
    float boundsRadius = 0;

    int JointIndex(const std::string& joint) const;
    const ModelClip* Clip(const std::string& clip) const;
};

// Reads a .gltf file; false with `error` when it is unreadable or holds more than we draw.
bool LoadModel(const std::string& path, const std::string& name, ModelAsset& out, std::string& error);

}  // namespace engine
