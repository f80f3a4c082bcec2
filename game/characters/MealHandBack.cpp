#include "game/characters/MealHandBack.h"

#include "engine/core/Runtime.h"

// The house level scripts are wired in as soon as their headers are part of the game.
#if __has_include("game/levels/HouseOneLevelController.h")
#include "game/levels/HouseOneLevelController.h"
#define BONKEROO_HAS_HOUSE_ONE 1
#endif
#if __has_include("game/levels/HouseTwoLevelController.h")
#include "game/levels/HouseTwoLevelController.h"
#define BONKEROO_HAS_HOUSE_TWO 1
#endif

namespace MealHandBack {

void AfterHealthyMeal() {
#ifdef BONKEROO_HAS_HOUSE_ONE
    if (auto* level = engine::Rt().FindObjectOfType<HouseOneLevelController>()) level->InvokeSecondIntro();
#endif
}

void AfterBonkerooMeal() {
#ifdef BONKEROO_HAS_HOUSE_TWO
    if (auto* level = engine::Rt().FindObjectOfType<HouseTwoLevelController>()) level->StartMotherConvulsing();
#endif
}

}  // namespace MealHandBack
