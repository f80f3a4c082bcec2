#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Sequence.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Fields.h"
#include "game/characters/Clown.h"
#include "game/core/LevelController.h"
#include "game/player/Player.h"
#include "game/world/PlayerTrigger.h"

// The walk home with the cereal: a clown dashes across the street and a voice laughs in the dark.
class OutsideTwoLevelController : public LevelController {
public:
    engine::Handle<Player> player;
    engine::Handle<PlayerTrigger> triggerGoofyRun;
    engine::Handle<PlayerTrigger> triggerSfxClownVoice;
    engine::Handle<Clown> clown;
    engine::Handle<engine::AudioSource> sfxClownVoice;
    engine::AssetRef<engine::TemplateAsset> bonkerooCerealPrefab;

    bool CanEnterNextLevel() override { return true; }
    // No seats out here; nothing asks, and the player keeps walking if anything does.
    PlayerStates::PlayerFSMStateType GetNextPlayerSittingState() override;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    // Two beats, each at its own place on the street, in whichever order the player walks.
    engine::Sequence GoofyRun();
    engine::Sequence ClownVoice();
};
