/*
 * Enables or disables the Image on its own object to match the crosshair setting, once on waking
 * and again whenever the settings change.
 */
#include "game/player/CrosshairDot.h"

#include "engine/scene/Registry.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameSettings.h"

REGISTER_COMPONENT(CrosshairDot);

void CrosshairDot::Awake() {
    Follow();
    GameSettings::OnChanged.Subscribe(this, &CrosshairDot::Follow);
}

void CrosshairDot::Follow() {
    if (auto* dot = GetComponent<engine::Image>()) dot->setEnabled(GameSettings::On(GameSettings::crosshair));
}
