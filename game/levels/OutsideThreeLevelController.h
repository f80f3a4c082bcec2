#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Sequence.h"
#include "engine/render/Light.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Fields.h"
#include "game/core/LevelController.h"
#include "game/player/Player.h"
#include "game/world/Bus.h"
#include "game/world/PlayerTrigger.h"

// The run to the bus: frying pan in hand, through crowds of mother-clowns. The bus takes the
// player on; being caught puts the street lights out, a horn sounds and the restart screen follows.
class OutsideThreeLevelController : public LevelController {
public:
    static constexpr int kOpeningCrowd = 20;
    static constexpr int kTriggerCrowd = 10;
    static constexpr float kMinCrowdSpeed = 1;
    static constexpr float kMaxOpeningCrowdSpeed = 5;
    static constexpr float kMaxTriggerCrowdSpeed = 4;
    static constexpr double kChaseMusicDelay = 0.5;
    static constexpr double kHornDelay = 1;
    static constexpr double kAfterHorn = 1;

    engine::Handle<Player> player;
    engine::Handle<Bus> bus;
    std::vector<engine::Handle<engine::Transform>> possibleSpawnPositions;
    int spawnRadius = 0;
    engine::AssetRef<engine::TemplateAsset> weapon;
    engine::AssetRef<engine::TemplateAsset> clownPrefab;
    engine::Handle<PlayerTrigger> triggerClownSpawn;
    engine::Handle<engine::Transform> triggerClownSpawnPosition;
    engine::Handle<engine::AudioSource> sfxHorn;
    engine::Handle<engine::AudioSource> musicChase;
    std::vector<engine::Handle<engine::Light>> lights;

    bool CanEnterNextLevel() override { return true; }
    // No seats out here; nothing asks, and the player keeps running if anything does.
    PlayerStates::PlayerFSMStateType GetNextPlayerSittingState() override;

    // The opening crowd, around one of the possible centres picked at random.
    void SpawnClowns();
    // The second crowd, around the given centre.
    void SpawnClowns(engine::Transform* atPosition);

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

protected:
    void Start() override;

private:
    void SpawnCrowd(const glm::vec3& centre, int count, float maxSpeed);
    // The walk's endings and its one beat on the way, each waiting for its own moment.
    engine::Sequence CaughtThenRestart();
    engine::Sequence BoardTheBus();
    engine::Sequence SecondCrowd();
    engine::Sequence PlayChaseMusic();
};
