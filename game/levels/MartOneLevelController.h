/*
 * Declares the mart level's controller: pauses in seconds, the scene objects that Fields binds,
 * and the private sequences that Story strings together. The public handles are inputs from the
 * scene, while the saved ambient and sky colours are working state shared between the two
 * directions of SetLights.
 */
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Sequence.h"
#include "engine/render/Light.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Fields.h"
#include "game/core/LevelController.h"
#include "game/dialogue/Speaker.h"
#include "game/player/Player.h"
#include "game/world/Door.h"
#include "game/world/PlayerTrigger.h"
#include "game/world/Register.h"
#include "game/world/Shelf.h"

// The mart: the lights burst when the player walks in, the worker dies in the dark, and the
// door opens only once the cereal is paid for.
class MartOneLevelController : public LevelController {
public:
    static constexpr double kBurstDarkness = 1;
    static constexpr double kFrozenBeforeKill = 2;
    static constexpr double kBeforeScream = 1;
    // Subtracted from the scream's length, unlike the other pauses, so the slash starts before the
    // scream is over.
    static constexpr double kScreamCutShort = 0.5;
    static constexpr double kAfterSlash = 1;
    static constexpr double kBeforeLightsReturn = 2;
    // Time from the start of the build-up sound to the moment the lights come on.
    static constexpr double kLightsPowerUp = 2.2;

    engine::Handle<Player> player;
    engine::Handle<engine::AudioSource> sfxDing;
    engine::Handle<engine::AudioSource> sfxLightBurst;
    engine::Handle<engine::AudioSource> sfxLightBurstAfter;
    engine::Handle<engine::AudioSource> sfxLightOnBuildup;
    engine::Handle<engine::AudioSource> sfxSlash;
    engine::Handle<engine::AudioSource> sfxScream;
    engine::Handle<engine::AudioSource> sfxClownHorn;
    engine::Handle<PlayerTrigger> triggerLightOff;
    engine::Handle<Register> register_;
    engine::Handle<engine::GameObject> martWorker;
    // Activated in the dark as martWorker is deactivated. Start does not hide it, so the scene
    // must keep it inactive until then.
    engine::Handle<engine::GameObject> martWorkerDead;
    engine::Handle<Speaker> martWorkerDeadSpeaker;
    engine::Handle<Door> door;
    engine::AssetRef<engine::TemplateAsset> dollarPrefab;
    std::vector<engine::Handle<engine::Light>> lights;
    std::vector<engine::Handle<Shelf>> shelves;
    // Set once the cereal is paid for. It is also a scene field, so a scene can start with the
    // exit already allowed.
    bool canEnterNextLevel = false;

    bool CanEnterNextLevel() override { return canEnterNextLevel; }
    // The mart has no seats; nothing asks, and the player stays frozen if anything does.
    PlayerStates::PlayerFSMStateType GetNextPlayerSittingState() override;
    void PlaySfxDing();

    void Fields(engine::FieldVisitor& v) override;
    void Actions(engine::ActionList& a) override;

protected:
    void Start() override;

private:
    engine::Sequence Story();
    engine::Sequence Blackout();
    engine::Sequence DeadWorkerHoldsTheDoorUntilPaid();
    engine::Sequence TurnOffAllLights();
    engine::Sequence TurnOnAllLights();
    engine::Sequence KillMartWorker();
    void SetLights(bool on);

    // Overwritten on each switch to dark and read on the way back; white applies only if the
    // lights are turned on without a switch to dark first.
    glm::vec4 litAmbient{1, 1, 1, 1};
    glm::vec4 litSky{1, 1, 1, 1};
};
