#pragma once
#include "engine/core/Sequence.h"
#include "engine/scene/Fields.h"
#include "game/core/LevelController.h"
#include "game/dialogue/Speaker.h"
#include "game/player/Player.h"
#include "game/world/Bus.h"

// The ride home: the player sits still, the driver says his piece, then the credits roll.
class BusLevelController : public LevelController {
public:
    static constexpr double kDriverDelay = 4;
    static constexpr double kCreditsDelay = 4;
    static constexpr const char* kPauseControl = "Pause";

    engine::Handle<Player> player;
    engine::Handle<Bus> bus;
    engine::Handle<Speaker> busSpeaker;

    bool CanEnterNextLevel() override { return true; }
    // The bus has no seats to take; nothing asks, and the player stays frozen if anything does.
    PlayerStates::PlayerFSMStateType GetNextPlayerSittingState() override;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    void HideTouchControls();
    engine::Sequence ForceDriverDialogue();
};
