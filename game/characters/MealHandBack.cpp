/*
 * Finds the level script by type when a meal ends and calls its next story step. The search is
 * repeated on each call, so no pointer outlives a scene.
 */
#include "game/characters/MealHandBack.h"

#include "engine/core/Runtime.h"
#include "game/levels/HouseOneLevelController.h"
#include "game/levels/HouseTwoLevelController.h"

namespace MealHandBack {

void AfterHealthyMeal() {
    if (auto* level = engine::Rt().FindObjectOfType<HouseOneLevelController>()) level->InvokeSecondIntro();
}

void AfterBonkerooMeal() {
    if (auto* level = engine::Rt().FindObjectOfType<HouseTwoLevelController>()) level->StartMotherConvulsing();
}

}  // namespace MealHandBack
