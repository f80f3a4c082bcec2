#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/MeshAsset.h"

namespace engine {

// What the renderer draws for one shape of a MeshRenderer, relative to its object.
struct MeshPart {
    MeshShape shape;
    glm::mat4 local;
    glm::vec4 color;
    glm::vec3 emissive;
    std::string texture;  // empty: none
    float tile = 1;       // metres a repeat spans; 0: once over each face
    int textureSlot = -1; // where the drawing backend keeps the texture, once it has looked
};

// Draws its object as a shape or a composed prop (`mesh` names a shape or assets/meshes/<name>),
// in a simple material: `color` tints the `texture` (a built texture by name, see
// docs/rendering.md), repeated every `tile` metres or once over each face (0); `emissive` glows
// regardless of the lights.
class MeshRenderer : public Component {
public:
    std::string mesh = "box";
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1};
    glm::vec4 emissive{0, 0, 0, 1};
    std::string texture;
    float tile = 1;
    bool castShadows = true;  // glowing parts (bulbs, screens, signs) never do
    glm::vec2 scroll{0};      // repeats a second the texture slides by: lights passing a window
    // Set by a VideoPlayer: which procedural picture the surface shows (0: none) and how far in.
    int picture = 0;
    float pictureTime = 0;

    void Fields(FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

    // The shapes to draw; resolved from `mesh` when first asked and again after it changes.
    std::vector<MeshPart>& parts();

private:
    bool Resolve(std::vector<MeshPart>& out, std::string& error) const;
    std::vector<MeshPart> parts_;
    std::string resolvedMesh_;
    glm::vec4 resolvedColor_{-1};
    glm::vec4 resolvedEmissive_{-1};
    std::string resolvedTexture_;
    float resolvedTile_ = -1;
};

}  // namespace engine
