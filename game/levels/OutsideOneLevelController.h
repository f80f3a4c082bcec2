#pragma once
#include "engine/scene/Assets.h"
#include "engine/scene/Fields.h"
#include "game/core/LevelController.h"
#include "game/player/Player.h"

// The walk to the mart: the player carries mother's money; any exit door leads on.
class OutsideOneLevelController : public LevelController {
public:
    engine::Handle<Player> player;
    engine::AssetRef<engine::TemplateAsset> dollarPrefab;

    bool CanEnterNextLevel() override { return true; }
    // No seats out here; nothing asks, and the player keeps walking if anything does.
    PlayerStates::PlayerFSMStateType GetNextPlayerSittingState() override;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
};
