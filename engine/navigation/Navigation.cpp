/*
 * Gathers the scene's walkable and obstacle boxes, turns them into a navigation mesh and runs a
 * Detour crowd of agents on it. A scene load triggers the rebuild, which takes a stored mesh or
 * builds one and hands it to Adopt, where mesh and crowd are replaced together. Agents hold an
 * index into the current crowd, so whatever drops that crowd first sets their indices to -1, and a
 * new one places them again. Each frame the crowd is stepped between two passes over the agents.
 */
#include "engine/navigation/Navigation.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {

// The crowd's largest expected agent; it sizes the neighbour grid, not a limit.
constexpr float kCrowdAgentRadius = 1.0f;

// Adaptive sampling per quality: divisions, rings, depth (11, 22, 45 and 66 samples).
constexpr unsigned char kAvoidance[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};

}  // namespace

// Defined here because the header only forward-declares dtCrowd; memory from dtAllocCrowd must go
// back through dtFreeCrowd, not delete.
void Navigation::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

Navigation::Navigation(Runtime& rt) : rt_(rt) {
    rt.scenes().sceneLoaded.Subscribe([this](Scene, LoadSceneMode) { Rebuild(); });
}

// Agents still registered may outlive the subsystem, so their back pointer and crowd index are
// cleared before the crowd goes.
Navigation::~Navigation() {
    for (NavMeshAgent* a : agents_) {
        a->nav_ = nullptr;
        a->index_ = -1;
    }
    crowd_.reset();
}

NavGeometry Navigation::CollectSceneGeometry() const {
    NavGeometry g;
    for (NavWalkable* w : rt_.FindObjectsOfType<NavWalkable>())
        if (w->enabled()) g.walkable.push_back(w->worldBox());
    for (NavObstacle* o : rt_.FindObjectsOfType<NavObstacle>())
        if (o->enabled()) g.obstacles.push_back(o->worldBox());
    return g;
}

bool Navigation::Rebuild() {
    NavGeometry geometry = CollectSceneGeometry();
    if (geometry.walkable.empty()) {
        Clear();
        if (!agents_.empty())
            Log::Warning("Navigation: the scene has agents but no NavWalkable surface; they stay where they are");
        return false;
    }
    const auto* scene = rt_.FindObjectOfType<NavMeshSettings>();
    // Set before Adopt, which sizes the crowd from it. Build does not touch the limit, so a mesh
    // from explicit boxes keeps the one from the last Rebuild.
    limit_ = scene ? scene->maxAgents : 0;
    const NavBuildSettings settings = scene ? scene->settings : NavBuildSettings{};
    const std::string& name = rt_.scenes().activeScene().name;
    // The name alone is not enough: if a box or setting differs, the mesh is built anew and
    // replaces the entry under that name.
    if (auto it = built_.find(name); it != built_.end() && it->second.geometry == geometry && it->second.settings == settings)
        return Adopt(it->second.mesh);
    std::shared_ptr<NavMesh> mesh = BuildMesh(geometry, settings);
    if (!mesh) return false;
    // The map keeps its own share of the mesh, so Clear on unload does not free it.
    built_[name] = {std::move(geometry), settings, mesh};
    return Adopt(std::move(mesh));
}

bool Navigation::Build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    std::shared_ptr<NavMesh> mesh = BuildMesh(geometry, settings);
    return mesh && Adopt(std::move(mesh));
}

std::shared_ptr<NavMesh> Navigation::BuildMesh(const NavGeometry& geometry, const NavBuildSettings& settings) {
    std::string error;
    std::shared_ptr<NavMesh> mesh = NavMesh::Build(geometry, settings, error);
    if (!mesh) {
        // A failed build also drops the mesh in use, so agents do not go on walking one that no
        // longer matches.
        Clear();
        Log::Error("Navigation mesh not built: " + error);
    }
    return mesh;
}

std::unique_ptr<dtCrowd, Navigation::CrowdDeleter> Navigation::MakeCrowd(int capacity, const NavMesh& mesh) const {
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, kCrowdAgentRadius, mesh.detour())) return nullptr;
    for (int i = 0; i < 4; ++i) {
        // Starts from a copy of the crowd's own parameters, so the fields not set below keep
        // Detour's defaults.
        dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(i);
        p.velBias = 0.5f;
        p.adaptiveDivs = kAvoidance[i][0];
        p.adaptiveRings = kAvoidance[i][1];
        p.adaptiveDepth = kAvoidance[i][2];
        crowd->setObstacleAvoidanceParams(i, &p);
    }
    return crowd;
}

bool Navigation::Adopt(std::shared_ptr<NavMesh> mesh) {
    // From here the old mesh and crowd are gone, so if the new crowd fails nothing is left to
    // navigate on. The caller's shared pointer keeps the new mesh alive even if it is the one
    // being cleared.
    Clear();
    // Doubles from 32 until all agents fit: 33 agents give 64. A limit replaces this number
    // outright, even when it is smaller.
    int wanted = kInitialCapacity;
    const int present = static_cast<int>(std::max(agents_.size(), rt_.FindObjectsOfType<NavMeshAgent>(true).size()));
    while (wanted < present) wanted *= 2;
    const int capacity = limit_ > 0 ? limit_ : wanted;
    auto crowd = MakeCrowd(capacity, *mesh);
    if (!crowd) {
        Log::Error("Navigation: the agent crowd could not be set up");
        return false;
    }
    mesh_ = std::move(mesh);
    crowd_ = std::move(crowd);
    capacity_ = capacity;
    for (NavMeshAgent* a : agents_) a->Place();
    return true;
}

bool Navigation::Grow() {
    if (!mesh_ || limit_ > 0) return false;
    // Doubles at least once, then on until the registered agents fit: 32 with 70 agents goes to
    // 64, then 128.
    int capacity = std::max(capacity_, 1) * 2;
    while (capacity < static_cast<int>(agents_.size())) capacity *= 2;
    auto crowd = MakeCrowd(capacity, *mesh_);
    // The new crowd is made before anything is changed, so a failure leaves the old one running
    // with its indices valid.
    if (!crowd) return false;
    // The indices belong to the old crowd and would point at wrong slots in the new one.
    for (NavMeshAgent* a : agents_) a->index_ = -1;
    crowd_ = std::move(crowd);
    capacity_ = capacity;
    for (NavMeshAgent* a : agents_) a->Place();
    return true;
}

// The crowd keeps a pointer to the Detour mesh, so it is released before the mesh. The agents stay
// registered, ready for the next Adopt.
void Navigation::Clear() {
    for (NavMeshAgent* a : agents_) a->index_ = -1;
    crowd_.reset();
    mesh_.reset();
    capacity_ = 0;
}

bool Navigation::SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& out) const {
    glm::vec3 found;
    // The search reaches maxDistance along each axis, so it can find a point in a corner of that
    // range: with 1, an offset of (0.8, 0.8, 0) is 1.13 away and is refused below. `out` is
    // written only on success.
    if (!mesh_ || !mesh_->Nearest(point, glm::vec3(maxDistance), found)) return false;
    if (glm::distance(found, point) > maxDistance) return false;
    out = found;
    return true;
}

void Navigation::SetAvoidanceQuality(AvoidanceQuality quality) { quality_ = quality; }

void Navigation::Register(NavMeshAgent* agent) { agents_.push_back(agent); }

void Navigation::Unregister(NavMeshAgent* agent) { std::erase(agents_, agent); }

// Every agent finishes its part before the step, and none reads results until the whole crowd has
// moved. A frame of 0.25 s is stepped as 0.1 s; with zero time the agents are not called at all.
void Navigation::LateFrame() {
    const float dt = std::min(rt_.time.deltaTime, kMaxStep);
    if (!crowd_ || agents_.empty() || dt <= 0) return;
    for (NavMeshAgent* a : agents_) a->BeforeCrowdStep();
    crowd_->update(dt, nullptr);
    for (NavMeshAgent* a : agents_) a->AfterCrowdStep(dt);
}

void Navigation::BeforeSceneUnload() { Clear(); }

}  // namespace engine
