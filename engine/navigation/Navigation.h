#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Subsystem.h"
#include "engine/navigation/NavGeometry.h"

class dtCrowd;

namespace engine {

class Runtime;
class NavMesh;
class NavMeshAgent;

// How many velocity samples the crowd tries per agent and frame to steer round its neighbours.
enum class AvoidanceQuality { Low, Medium, Good, High };

// The scene's navigation mesh and the crowd of agents on it. The mesh is built from the active
// NavWalkable and NavObstacle boxes when a scene has loaded, or on demand; the crowd moves once
// per frame after LateUpdate, in game time.
class Navigation : public Subsystem {
public:
    // A long frame is walked as this much at most, so agents do not jump through each other.
    static constexpr float kMaxStep = 0.1f;
    // The crowd starts with room for the scene's agents (this many at least) and doubles when a
    // spawn fills it, unless the scene's NavMeshSettings sets a cap.
    static constexpr int kInitialCapacity = 32;

    explicit Navigation(Runtime& rt);
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Rebuilds from the scene's boxes, with the scene's NavMeshSettings if it has one; enabled
    // agents are placed again where they stand and keep their destinations. False when no mesh
    // could be built (an error is logged unless the scene simply has nothing walkable). The mesh
    // built for a scene is kept while the runtime lives: the scene loaded again with the same
    // boxes and settings (a restart) takes it up instead of building it anew.
    bool Rebuild();
    // Builds from explicit boxes instead of the scene's.
    bool Build(const NavGeometry& geometry, const NavBuildSettings& settings);
    NavGeometry CollectSceneGeometry() const;

    const NavMesh* mesh() const { return mesh_.get(); }

    // The closest point of the mesh within `maxDistance` (horizontally and vertically).
    bool SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& out) const;

    void SetAvoidanceQuality(AvoidanceQuality quality);
    AvoidanceQuality avoidanceQuality() const { return quality_; }
    int agentCount() const { return static_cast<int>(agents_.size()); }
    int capacity() const { return capacity_; }
    int agentLimit() const { return limit_; }  // 0: none

    void LateFrame() override;
    void BeforeSceneUnload() override;

private:
    friend class NavMeshAgent;
    struct CrowdDeleter {
        void operator()(dtCrowd* c) const;
    };

    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    void Clear();
    std::shared_ptr<NavMesh> BuildMesh(const NavGeometry& geometry, const NavBuildSettings& settings);
    bool Adopt(std::shared_ptr<NavMesh> mesh);
    std::unique_ptr<dtCrowd, CrowdDeleter> MakeCrowd(int capacity, const NavMesh& mesh) const;
    // A bigger crowd with every agent placed again (keeping its destination); false at the cap.
    bool Grow();
    dtCrowd* crowd() const { return crowd_.get(); }

    Runtime& rt_;
    std::shared_ptr<NavMesh> mesh_;
    // By scene name, the mesh last built for it and what it was built from.
    struct BuiltMesh {
        NavGeometry geometry;
        NavBuildSettings settings;
        std::shared_ptr<NavMesh> mesh;
    };
    std::unordered_map<std::string, BuiltMesh> built_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    std::vector<NavMeshAgent*> agents_;  // enabled agents, in the order they were enabled
    int capacity_ = 0;
    int limit_ = 0;
    // Thirty chasers on a street: Good keeps the pack a fifth tighter and quicker than Medium for
    // about 40 us more a frame; High gains little over it for as much again.
    AvoidanceQuality quality_ = AvoidanceQuality::Good;
};

}  // namespace engine
