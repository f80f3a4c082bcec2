/*
 * Resolves a renderer's `mesh` name into a flat list of shapes to draw. `parts()` keeps that list
 * and calls `Resolve` again when a field that shaped it has changed; `Validate` runs the same
 * `Resolve` on a scratch list, so both report the same errors.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Fields(FieldVisitor& v) {
    v.Field("mesh", mesh);
    v.Field("color", color);
    v.Field("emissive", emissive);
    v.Field("texture", texture);
    v.Field("tile", tile);
    v.Field("castShadows", castShadows);
    v.Field("scroll", scroll);
}

void MeshRenderer::Validate(std::vector<std::string>& errors) const {
    std::vector<MeshPart> parts;
    std::string error;
    if (!Resolve(parts, error)) errors.push_back(error);
}

// Shape names are tried first, so a prop file named "box" would not be reached. A bad part stops
// the work and leaves the parts before it in `out`.
bool MeshRenderer::Resolve(std::vector<MeshPart>& out, std::string& error) const {
    out.clear();
    MeshShape shape;
    if (ShapeFromName(mesh, shape)) {
        out.push_back({shape, glm::mat4(1), color, glm::vec3(emissive), texture, tile});
        return true;
    }
    Runtime* rt = Runtime::CurrentOrNull();
    std::string why = "no runtime";
    auto asset = rt ? rt->assets().Get<MeshAsset>(mesh, why) : nullptr;
    if (!asset) {
        error = "mesh \"" + mesh + "\" is not a shape (box, cylinder, sphere, plane, quad) nor a prop: " + why;
        return false;
    }
    for (const MeshPartDesc& p : asset->parts) {
        if (!ShapeFromName(p.mesh, shape)) {
            error = "mesh \"" + mesh + "\": a part's mesh \"" + p.mesh + "\" is not a shape";
            return false;
        }
        glm::mat4 local = glm::translate(glm::mat4(1), p.position) * glm::mat4_cast(p.rotation) *
                          glm::scale(glm::mat4(1), p.scale);
        // Colours multiply and glows add: a part's 0.5 under a renderer's 0.8 draws as 0.4. A tile
        // of 0 is a real setting, so just a negative one falls back to the renderer's.
        out.push_back({shape, local, p.color * color, glm::vec3(p.emissive) + glm::vec3(emissive),
                       p.texture.empty() ? texture : p.texture, p.tile < 0 ? tile : p.tile});
    }
    return true;
}

std::vector<MeshPart>& MeshRenderer::parts() {
    if (mesh == resolvedMesh_ && color == resolvedColor_ && emissive == resolvedEmissive_ &&
        texture == resolvedTexture_ && tile == resolvedTile_)
        return parts_;
    // The inputs are noted before resolving, so a failing mesh is logged once and not at every
    // call until one of them changes.
    resolvedMesh_ = mesh;
    resolvedColor_ = color;
    resolvedEmissive_ = emissive;
    resolvedTexture_ = texture;
    resolvedTile_ = tile;
    std::string error;
    if (!Resolve(parts_, error)) Log::Error(gameObject()->name() + ": " + error);
    return parts_;
}

}  // namespace engine
