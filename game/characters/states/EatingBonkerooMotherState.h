#pragma once
#include "game/characters/MealHandBack.h"
#include "game/characters/states/EatingMotherState.h"

// The Bonkeroo bowl of the second visit; afterwards her fit begins in the second house script.
class EatingBonkerooMotherState : public EatingMotherState {
public:
    using EatingMotherState::EatingMotherState;

protected:
    void HandBack() override { MealHandBack::AfterBonkerooMeal(); }
};
