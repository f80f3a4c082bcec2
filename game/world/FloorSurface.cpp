/*
 * Reads a floor's surface name and reports one outside the three known. The match is exact, so
 * "Wood" is refused.
 */
#include "game/world/FloorSurface.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(FloorSurface);

void FloorSurface::Fields(engine::FieldVisitor& v) { v.Field("surface", surface); }

void FloorSurface::Validate(std::vector<std::string>& errors) const {
    if (surface != "wood" && surface != "tile" && surface != "asphalt")
        errors.push_back("surface \"" + surface + "\" is none of wood, tile, asphalt");
}
