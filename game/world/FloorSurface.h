#pragma once
#include <string>

#include "engine/core/Component.h"

// What a floor is made of, for the footsteps that walk on it: "wood", "tile" or "asphalt".
// A floor without one is taken for the street.
class FloorSurface : public engine::Component {
public:
    std::string surface = "asphalt";

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;
};
