/*
 * Lets a scene carry the mesh build settings and the agent cap as one component, by naming each
 * value for the field visitor and reporting those out of range.
 */
#include "engine/navigation/NavMeshSettings.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(NavMeshSettings);

void NavMeshSettings::Fields(FieldVisitor& v) {
    v.Field("agentRadius", settings.agentRadius);
    v.Field("agentHeight", settings.agentHeight);
    v.Field("maxClimb", settings.maxClimb);
    v.Field("maxSlope", settings.maxSlope);
    v.Field("cellSize", settings.cellSize);
    v.Field("cellHeight", settings.cellHeight);
    v.Field("maxAgents", maxAgents);
}

// Broken rules add separate messages, so several can come back together. The cell limits are
// tighter than NavMesh::Build's own, which lets a cellSize of 0.01 through.
void NavMeshSettings::Validate(std::vector<std::string>& errors) const {
    const NavBuildSettings& s = settings;
    if (s.agentRadius < 0 || s.agentHeight <= 0 || s.maxClimb < 0)
        errors.push_back("NavMeshSettings needs agentRadius and maxClimb of 0 or more and a positive agentHeight");
    if (s.maxSlope < 0 || s.maxSlope >= 90) errors.push_back("NavMeshSettings maxSlope must be from 0 to under 90 degrees");
    if (s.cellSize < 0.05f || s.cellHeight < 0.01f)
        errors.push_back("NavMeshSettings cellSize must be at least 0.05 and cellHeight at least 0.01");
    if (maxAgents < 0) errors.push_back("NavMeshSettings maxAgents must be 0 (as many as come) or more");
}

}  // namespace engine
