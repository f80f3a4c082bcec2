#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/navigation/NavGeometry.h"

namespace engine {

// The scene's say in how its navigation mesh is cut: the agent it is made for and the voxel
// size. A scene without one gets the defaults of NavBuildSettings. `maxAgents` caps its crowd;
// 0 lets the crowd grow with the agents the scene holds and spawns.
class NavMeshSettings : public Component {
public:
    NavBuildSettings settings;
    int maxAgents = 0;

    void Fields(FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;
};

}  // namespace engine
