/*
 * Registers the prop asset type and turns shape names into the enum, for whole renderers and for
 * single parts of a prop alike.
 */
#include "engine/render/MeshAsset.h"

#include "engine/scene/DataAsset.h"

namespace engine {

REGISTER_DATA_ASSET(MeshAsset);

// The match is exact, so "Box" is refused; on false `out` keeps its old value, which may be
// uninitialised.
bool ShapeFromName(const std::string& name, MeshShape& out) {
    static const std::pair<const char*, MeshShape> kShapes[] = {{"box", MeshShape::Box},
                                                                {"cylinder", MeshShape::Cylinder},
                                                                {"sphere", MeshShape::Sphere},
                                                                {"plane", MeshShape::Plane},
                                                                {"quad", MeshShape::Quad}};
    for (auto& [n, s] : kShapes)
        if (name == n) {
            out = s;
            return true;
        }
    return false;
}

}  // namespace engine
