/*
 * Waits for the set duration in a sequence started by Start, then loads the next scene.
 */
#include "game/menus/SplashScreen.h"

#include "engine/core/Runtime.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"

REGISTER_COMPONENT(SplashScreen);

namespace {
// Both arguments are taken by value, because the sequence is still using them after Start has
// returned.
engine::Sequence ShowThenLeave(float seconds, std::string next) {
    co_await engine::Wait(seconds);
    engine::Rt().scenes().LoadScene(next);
}
}  // namespace

void SplashScreen::Fields(engine::FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("nextScene", nextScene);
}

void SplashScreen::Start() { StartSequence(ShowThenLeave(duration, nextScene)); }
