/*
 * Deletes the saved level as soon as the credits start, whichever button is chosen later, and lets
 * the two buttons, bound by name in Actions, load the main menu or House_1 and then ask for an ad.
 */
#include "game/menus/CreditsController.h"

#include "engine/core/Runtime.h"
#include "engine/platform/AdKit.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "game/core/SaveManager.h"

REGISTER_COMPONENT(CreditsController);

using engine::Rt;

void CreditsController::Actions(engine::ActionList& a) {
    a.Add("OnClick_MainMenu", [this] { OnClick_MainMenu(); });
    a.Add("OnClick_Restart", [this] { OnClick_Restart(); });
}

void CreditsController::Start() { SaveManager::DeleteLevelData(); }

void CreditsController::OnClick_MainMenu() {
    Rt().scenes().LoadScene("MainMenu");
    Rt().adKit().ShowBlackAd();
}

void CreditsController::OnClick_Restart() {
    Rt().scenes().LoadScene("House_1");
    Rt().adKit().ShowBlackAd();
}
