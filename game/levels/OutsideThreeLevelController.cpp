/*
 * Runs the chase to the bus. Start hands over the weapon, then launches independent sequences that
 * each wait for one thing: the player's death, boarding the bus, the second crowd's trigger, or
 * the delay before the music. The opening crowd appears at once around a randomly chosen position,
 * the second around a fixed one, and both go through SpawnCrowd. Boarding loads the next level;
 * death puts out the lights collected in Start and leads to the restart screen.
 */
#include "game/levels/OutsideThreeLevelController.h"

#include "engine/core/EventAwait.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Registry.h"
#include "game/characters/MotherClown.h"
#include "game/core/GameController.h"
#include "game/levels/CarriedItems.h"
#include "game/levels/CaughtEnding.h"
#include "game/world/Weapon.h"

REGISTER_COMPONENT(OutsideThreeLevelController);

using PlayerStates::PlayerFSMStateType;

namespace {
// A point drawn evenly from the disc of radius one.
glm::vec2 RandomInsideUnitCircle() {
    engine::Random& random = engine::Rt().random;
    while (true) {
        glm::vec2 p(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        // Points come from the enclosing square and those outside the circle are drawn again,
        // which keeps the spread even. (0.9, 0.9) gives 1.62 and is rejected; (0.6, 0.6) gives
        // 0.72 and is kept. About 79 percent pass, so the loop is short.
        if (glm::dot(p, p) <= 1) return p;
    }
}
}  // namespace

void OutsideThreeLevelController::Fields(engine::FieldVisitor& v) {
    v.Field("player", player, engine::Required);
    v.Field("bus", bus, engine::Required);
    v.Field("possibleSpawnPositions", possibleSpawnPositions);
    v.Field("spawnRadius", spawnRadius);
    v.Field("weapon", weapon, engine::Required);
    v.Field("clownPrefab", clownPrefab, engine::Required);
    v.Field("triggerClownSpawn", triggerClownSpawn, engine::Required);
    v.Field("triggerClownSpawnPosition", triggerClownSpawnPosition, engine::Required);
    v.Field("sfxHorn", sfxHorn, engine::Required);
    v.Field("musicChase", musicChase, engine::Required);
}

void OutsideThreeLevelController::Validate(std::vector<std::string>& errors) const {
    // Zero is allowed and puts the whole crowd on its centre point.
    if (spawnRadius < 0) errors.push_back("spawnRadius is negative");
}

PlayerFSMStateType OutsideThreeLevelController::GetNextPlayerSittingState() {
    engine::Log::Error("OutsideThreeLevelController has no seats; the player runs on");
    return PlayerFSMStateType::IDLE;
}

void OutsideThreeLevelController::Start() {
    HandOverCarriedItem<Weapon>(player.get(), weapon, "OutsideThreeLevelController");
    // CaughtThenRestart and the next two sequences dereference their handle straight away, hence
    // the check before each start.
    if (player) StartSequence(CaughtThenRestart());
    if (bus) StartSequence(BoardTheBus());
    if (triggerClownSpawn) StartSequence(SecondCrowd());
    // Gathered before SpawnClowns, so the list holds the lights present at the start and none that
    // a clown copy might bring.
    lights.clear();
    for (engine::Light* light : engine::Rt().FindObjectsOfType<engine::Light>()) lights.emplace_back(light);
    StartSequence(PlayChaseMusic());
    SpawnClowns();
}

engine::Sequence OutsideThreeLevelController::PlayChaseMusic() {
    co_await engine::Wait(kChaseMusicDelay);
    if (musicChase) musicChase->Play();
}

void OutsideThreeLevelController::SpawnClowns() {
    if (possibleSpawnPositions.empty()) {
        engine::Log::Error("No spawn positions available!");
        return;
    }
    // The result is used as an index unchecked, so the integer Range must leave out its upper
    // bound: three positions allow 0, 1 and 2.
    int index = engine::Rt().random.Range(0, static_cast<int>(possibleSpawnPositions.size()));
    engine::Transform* centre = possibleSpawnPositions[static_cast<size_t>(index)].get();
    // A list entry can be unset or its object destroyed; the opening crowd is then skipped, with
    // no second draw.
    if (!centre) {
        engine::Log::Error("OutsideThreeLevelController: spawn position " + std::to_string(index) + " is gone");
        return;
    }
    SpawnCrowd(centre->position(), kOpeningCrowd, kMaxOpeningCrowdSpeed);
}

void OutsideThreeLevelController::SpawnClowns(engine::Transform* atPosition) {
    if (!atPosition) {
        engine::Log::Error("OutsideThreeLevelController: no centre for the crowd");
        return;
    }
    SpawnCrowd(atPosition->position(), kTriggerCrowd, kMaxTriggerCrowdSpeed);
}

void OutsideThreeLevelController::SpawnCrowd(const glm::vec3& centre, int count, float maxSpeed) {
    if (!clownPrefab) return;
    const float radius = static_cast<float>(spawnRadius);
    for (int i = 0; i < count; ++i) {
        glm::vec2 offset = RandomInsideUnitCircle() * radius;
        // The disc lies flat: its second coordinate goes to z, and the height stays that of the
        // centre. Centre (10, 0, 5), radius 4 and a draw of (0.5, -0.25) give (12, 0, 4).
        glm::vec3 at(centre.x + offset.x, centre.y, centre.z + offset.y);
        // The quaternion is given w first, so this is no rotation.
        engine::GameObject* copy = engine::Rt().Instantiate(*clownPrefab, at, glm::quat(1, 0, 0, 0));
        MotherClown* clown = copy ? copy->GetComponent<MotherClown>() : nullptr;
        if (!clown) continue;
        // The copies chase from the moment they appear, each at its own random speed so the crowd
        // does not move in step.
        clown->fsm.SetCurrentState(MotherClownStateType::CHASING);
        if (clown->pathController) clown->pathController->SetMoveSpeed(engine::Rt().random.Range(kMinCrowdSpeed, maxSpeed));
    }
}

engine::Sequence OutsideThreeLevelController::SecondCrowd() {
    // Awaited once, so walking through the trigger again brings no further crowd.
    co_await engine::Next(triggerClownSpawn->OnTriggerInvoked);
    engine::Log::Info("Clown spawn triggered");
    SpawnClowns(triggerClownSpawnPosition.get());
}

engine::Sequence OutsideThreeLevelController::BoardTheBus() {
    co_await engine::Next(bus->OnPlayerEnteredBus);
    engine::Log::Info("Player entered bus");
    if (GameController* gc = GameController::instance.get()) gc->LoadNextLevel();
    else engine::Log::Error("OutsideThreeLevelController: no game controller to move on with");
}

// Caught: the street lights go out, a horn, and the restart screen.
engine::Sequence OutsideThreeLevelController::CaughtThenRestart() {
    co_await engine::Next(player->OnPlayerDead);
    // Lights may have been destroyed since Start, so each handle is tested. They go dark before
    // the horn sequence is awaited.
    for (auto& light : lights)
        if (light) light->setEnabled(false);
    co_await HornThenRestartScreen(sfxHorn, kHornDelay, kAfterHorn, "OutsideThreeLevelController");
}
