#include "game/menus/RestartController.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "game/core/GameController.h"

REGISTER_COMPONENT(RestartController);

void RestartController::Actions(engine::ActionList& a) { a.Add("Restart", [this] { Restart(); }); }

void RestartController::Update() {
    if (engine::Rt().input().GetPrimaryPressDown()) tapped_ = true;
    // A tap while this screen is still fading in is kept until the screen can act on it.
    GameController* gc = GameController::instance.get();
    if (!tapped_ || (gc && gc->isLoading())) return;
    tapped_ = false;
    Restart();
}

void RestartController::Restart() {
    if (auto* gc = GameController::instance.get()) gc->RestartFromLastSavedLevel();
    else engine::Log::Error("No GameController to restart the game");
}
