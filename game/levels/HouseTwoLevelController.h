#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Sequence.h"
#include "engine/render/Light.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Fields.h"
#include "game/characters/Mother.h"
#include "game/characters/MotherClown.h"
#include "game/core/LevelController.h"
#include "game/dialogue/DialogueAsset.h"
#include "game/player/Player.h"
#include "game/world/Door.h"
#include "game/world/RockingChair.h"
#include "game/world/TV.h"

// Home again with the Bonkeroo: mother eats it, has a fit, the lights go, and what comes back
// must be beaten with the pan before the front door opens.
class HouseTwoLevelController : public LevelController {
public:
    static constexpr double kFirstDialogueDelay = 1.5;
    static constexpr double kConvulsingDelay = 2;
    static constexpr double kStaticDelay = 1;
    static constexpr double kBlackout = 2;
    static constexpr double kChaseDelay = 1.25;
    static constexpr double kHornDelay = 1;
    static constexpr double kRestartAfterHorn = 1;

    bool CanEnterNextLevel() override { return motherKilled; }
    PlayerStates::PlayerFSMStateType GetNextPlayerSittingState() override { return PlayerStates::PlayerFSMStateType::TV; }

    void ForceDialogueFromMother();
    // Called by the end of her Bonkeroo meal.
    void StartMotherConvulsing();

    bool MotherKilled() const { return motherKilled; }

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

protected:
    void Awake() override;
    void Start() override;

private:
    // The level's three stories: her request, her fit and what comes out of the dark, and the
    // player caught at any point.
    engine::Sequence AskForTheNewCereal();
    engine::Sequence TheFitAndTheDark();
    engine::Sequence CaughtThenRestart();
    engine::Sequence HissAfter(double seconds);
    engine::Sequence OpenTheDoorOnceTheClownIsDown();
    engine::Sequence FlickerLightsRandom();
    void TurnOnLights();
    void TurnOffLights(bool withSound);

    engine::Handle<Player> player;
    engine::Handle<Mother> mother;
    engine::Handle<MotherClown> motherClown;
    engine::Handle<TV> tv;
    engine::Handle<Door> door;
    engine::Handle<RockingChair> rockingChair;
    engine::AssetRef<engine::TemplateAsset> bonkerooCereal;
    engine::AssetRef<DialogueAsset> dialogueConvulsingStart;
    std::vector<engine::Handle<engine::Light>> lights;
    engine::Handle<engine::AudioSource> sfxLightSwitch;
    engine::Handle<engine::AudioSource> sfxHorn;
    float flickerDuration = 8;
    float minFlickerInterval = 0.05f;
    float maxFlickerInterval = 0.3f;
    bool motherKilled = false;
};
