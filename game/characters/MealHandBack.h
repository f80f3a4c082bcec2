#pragma once

// Where a finished meal hands the story back to the house level scripts, found in the scene by
// type. A scene without that script ends the meal with her seated, nothing more.
namespace MealHandBack {
// The first house script's second intro.
void AfterHealthyMeal();
// The second house script's convulsing sequence.
void AfterBonkerooMeal();
}  // namespace MealHandBack
