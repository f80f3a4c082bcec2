#include "game/levels/HouseTwoLevelController.h"

#include "engine/core/EventAwait.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameController.h"
#include "game/levels/CaughtEnding.h"
#include "game/core/Scares.h"
#include "game/dialogue/DialogueBoxController.h"
#include "game/player/Inventory.h"
#include "game/player/PlayerDialogueHandler.h"
#include "game/world/LightSwitch.h"

REGISTER_COMPONENT(HouseTwoLevelController);

void HouseTwoLevelController::Fields(engine::FieldVisitor& v) {
    v.Field("player", player, engine::Required);
    v.Field("mother", mother, engine::Required);
    v.Field("motherClown", motherClown, engine::Required);
    v.Field("tv", tv, engine::Required);
    v.Field("door", door, engine::Required);
    v.Field("rockingChair", rockingChair, engine::Required);
    v.Field("bonkerooCereal", bonkerooCereal, engine::Required);
    v.Field("dialogueConvulsingStart", dialogueConvulsingStart, engine::Required);
    v.Field("lights", lights);
    v.Field("sfxLightSwitch", sfxLightSwitch, engine::Required);
    v.Field("sfxHorn", sfxHorn, engine::Required);
    v.Field("flickerDuration", flickerDuration);
    v.Field("minFlickerInterval", minFlickerInterval);
    v.Field("maxFlickerInterval", maxFlickerInterval);
}

void HouseTwoLevelController::Validate(std::vector<std::string>& errors) const {
    for (const auto& light : lights)
        if (!light) errors.push_back("lights holds an unset light");
    if (minFlickerInterval <= 0 || maxFlickerInterval < minFlickerInterval)
        errors.push_back("the flicker intervals must be positive and in order");
}

// Wiring: the player walks in carrying the cereal, and a death anywhere ends the level.
void HouseTwoLevelController::Awake() {
    if (bonkerooCereal) {
        engine::GameObject* box = engine::Rt().scenes().InstantiateTemplate(*bonkerooCereal);
        auto* item = box ? box->GetComponent<IInventoryItem>() : nullptr;
        if (item && player && player->inventory) player->inventory->Add(item, false);
    }
    if (player) StartSequence(CaughtThenRestart());
}

void HouseTwoLevelController::Start() { StartSequence(AskForTheNewCereal()); }

void HouseTwoLevelController::ForceDialogueFromMother() {
    if (!player || !player->playerDialogueHandler || !mother) return;
    player->playerDialogueHandler->ForceDialogue(mother->speaker.get());
}

void HouseTwoLevelController::StartMotherConvulsing() { StartSequence(TheFitAndTheDark()); }

engine::Sequence HouseTwoLevelController::AskForTheNewCereal() {
    co_await engine::Wait(kFirstDialogueDelay);
    ForceDialogueFromMother();
    if (mother) mother->SetState(MotherFSMStateType::AWAITING_CEREAL);
}

// From the end of her meal: the chair stops, she says something is wrong, the television
// hisses; when she has spoken the fit takes her, the lights flicker and go, and in the dark she
// is swapped for the clown, which chases once the lights are back.
engine::Sequence HouseTwoLevelController::TheFitAndTheDark() {
    co_await engine::Wait(kConvulsingDelay);
    if (rockingChair) rockingChair->StopRocking();
    if (mother && mother->speaker) mother->speaker->SetDialogueAsset(dialogueConvulsingStart);
    StartSequence(HissAfter(kStaticDelay));
    ForceDialogueFromMother();
    co_await engine::Next(DialogueBoxController::OnDialogueEnded);

    if (mother) mother->SetState(MotherFSMStateType::SEIZURE);
    co_await FlickerLightsRandom();
    TurnOffLights(true);
    if (mother) mother->gameObject()->SetActive(false);
    if (motherClown) motherClown->gameObject()->SetActive(true);
    // It can be struck from the moment it stands there, so it is watched from then on: a clown
    // beaten in the dark still opens the door, and is not raised again to chase.
    StartSequence(OpenTheDoorOnceTheClownIsDown());
    co_await engine::Wait(kBlackout);
    // Caught in the dark: it stays dark for the horn and the restart screen.
    if (player && player->isDead) co_return;
    TurnOnLights();
    Scares::Play(Scares::kReveal);
    co_await engine::Wait(kChaseDelay);
    if (motherClown && !motherKilled) motherClown->fsm.SetCurrentState(MotherClownStateType::CHASING);
}

engine::Sequence HouseTwoLevelController::HissAfter(double seconds) {
    co_await engine::Wait(seconds);
    if (tv) tv->PlayStatic();
}

// The way out opens once the clown is down.
engine::Sequence HouseTwoLevelController::OpenTheDoorOnceTheClownIsDown() {
    if (!motherClown || !motherClown->hittable) co_return;
    co_await engine::Next(motherClown->hittable->OnHitPointsDepleted);
    if (motherClown) {
        if (auto* agent = motherClown->GetComponent<engine::NavMeshAgent>()) agent->setEnabled(false);
    }
    if (door) door->isLocked = false;
    motherKilled = true;
}

// Caught: dark, silence, a horn, and the restart screen.
engine::Sequence HouseTwoLevelController::CaughtThenRestart() {
    co_await engine::Next(player->OnPlayerDead);
    TurnOffLights(false);
    if (tv) engine::Rt().Destroy(tv.get());
    co_await HornThenRestartScreen(sfxHorn, kHornDelay, kRestartAfterHorn, "HouseTwoLevelController");
}

// Random off and on phases until the flicker has lasted long enough; it always ends lit.
engine::Sequence HouseTwoLevelController::FlickerLightsRandom() {
    double elapsed = 0;
    while (elapsed < flickerDuration) {
        TurnOffLights(true);
        const float off = engine::Rt().random.Range(minFlickerInterval, maxFlickerInterval);
        co_await engine::Wait(off);
        TurnOnLights();
        const float on = engine::Rt().random.Range(minFlickerInterval, maxFlickerInterval);
        co_await engine::Wait(on);
        elapsed += off + on;
    }
    TurnOnLights();
}

void HouseTwoLevelController::TurnOnLights() {
    for (auto& light : lights)
        if (light) SwitchLight(*light, true);
    if (sfxLightSwitch) sfxLightSwitch->Play();
}

void HouseTwoLevelController::TurnOffLights(bool withSound) {
    for (auto& light : lights)
        if (light) SwitchLight(*light, false);
    if (withSound && sfxLightSwitch) sfxLightSwitch->Play();
}
