#pragma once
#include "game/characters/MealHandBack.h"
#include "game/characters/states/EatingMotherState.h"

// The healthy bowl of the first visit; afterwards the first house script goes on.
class EatingCerealMotherState : public EatingMotherState {
public:
    using EatingMotherState::EatingMotherState;

protected:
    void HandBack() override { MealHandBack::AfterHealthyMeal(); }
};
