#pragma once
#include "game/world/CarriedThing.h"

// Something the player picks up and carries: money, a finished bowl.
class Item : public CarriedThing {
public:
    InteractableType GetInteractableType() override { return InteractableType::NORMAL; }
    void Fields(engine::FieldVisitor& v) override;
};
