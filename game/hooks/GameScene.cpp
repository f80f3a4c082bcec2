/*
 * Clears the ad kit's loading panel and log off the screen at start.
 */
#include "game/hooks/GameScene.h"

#include "engine/core/Runtime.h"
#include "engine/platform/AdKit.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(GameScene);

void GameScene::Start() {
    engine::Rt().adKit().SetLoadingPanelVisible(false);
    engine::Rt().adKit().SetOnScreenLog(false);
}
