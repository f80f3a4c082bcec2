#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/navigation/NavGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

using NavPolyRef = std::uint32_t;

// A navigation mesh built with Recast from boxes, with its Detour query object.
class NavMesh {
public:
    // Null, with the reason in `error`, when there is nothing walkable or Recast gives up.
    static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                          std::string& error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The closest point of the mesh to `point` within the box of `halfExtents` around it.
    bool Nearest(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& out, NavPolyRef* ref = nullptr) const;
    int polygonCount() const { return polygons_; }
    const NavBuildSettings& settings() const { return settings_; }

    dtNavMesh* detour() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }
    const dtQueryFilter& filter() const { return *filter_; }

private:
    NavMesh();

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    NavBuildSettings settings_;
    int polygons_ = 0;
};

}  // namespace engine
