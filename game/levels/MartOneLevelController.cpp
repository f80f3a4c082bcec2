/*
 * Runs the mart level as one chain of sequences. Start gives the player a dollar and launches
 * Story, which waits for the light trigger, plays the blackout and the killing, then waits for an
 * item pickup and a payment before it unlocks the door and sets canEnterNextLevel. Each stage is
 * awaited before the next begins, so the order of the lines is the order of play. Lights, shelves
 * and the two worker objects change while the shop is dark.
 */
#include "game/levels/MartOneLevelController.h"

#include "engine/core/EventAwait.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Registry.h"
#include "game/core/Scares.h"
#include "game/player/Inventory.h"
#include "game/player/PlayerDialogueHandler.h"
#include "game/world/LightSwitch.h"

REGISTER_COMPONENT(MartOneLevelController);

using engine::FirstOf;
using engine::Next;
using engine::Rt;
using engine::Wait;
using PlayerStates::PlayerFSMStateType;

namespace {
void Play(engine::AudioSource* sfx) {
    if (sfx) sfx->Play();
}

// An absent source or clip counts as zero seconds, so the wait after the burst's second sound then
// adds no delay.
double ClipLength(const engine::AudioSource* sfx) { return sfx && sfx->clip ? sfx->clip->length : 0; }
}  // namespace

void MartOneLevelController::Fields(engine::FieldVisitor& v) {
    v.Field("player", player, engine::Required);
    // The sounds are not marked Required: Play skips an unset source and the story keeps its
    // course.
    v.Field("sfxDing", sfxDing);
    v.Field("sfxLightBurst", sfxLightBurst);
    v.Field("sfxLightBurstAfter", sfxLightBurstAfter);
    v.Field("sfxLightOnBuildup", sfxLightOnBuildup);
    v.Field("sfxSlash", sfxSlash);
    v.Field("sfxScream", sfxScream);
    v.Field("sfxClownHorn", sfxClownHorn);
    v.Field("triggerLightOff", triggerLightOff, engine::Required);
    // The data key is plain "register"; the member needs its underscore because register is a
    // reserved word in C++.
    v.Field("register", register_, engine::Required);
    v.Field("martWorker", martWorker, engine::Required);
    v.Field("martWorkerDead", martWorkerDead, engine::Required);
    v.Field("martWorkerDeadSpeaker", martWorkerDeadSpeaker, engine::Required);
    v.Field("door", door, engine::Required);
    v.Field("dollarPrefab", dollarPrefab, engine::Required);
    v.Field("lights", lights);
    v.Field("shelves", shelves);
    v.Field("canEnterNextLevel", canEnterNextLevel);
}

void MartOneLevelController::Actions(engine::ActionList& a) { a.Add("PlaySfxDing", [this] { PlaySfxDing(); }); }

PlayerFSMStateType MartOneLevelController::GetNextPlayerSittingState() {
    engine::Log::Error("MartOneLevelController has no seats; the player stays frozen");
    return PlayerFSMStateType::FROZEN;
}

void MartOneLevelController::PlaySfxDing() { Play(sfxDing.get()); }

void MartOneLevelController::Start() {
    // A failure at any link, from template to inventory, leads to the error log and the level
    // still runs. The dollar goes in before Story starts, so it cannot pass for the cereal pickup
    // awaited there.
    engine::GameObject* dollar = dollarPrefab ? Rt().scenes().InstantiateTemplate(*dollarPrefab) : nullptr;
    IInventoryItem* item = dollar ? dollar->GetComponent<IInventoryItem>() : nullptr;
    if (item && player && player->inventory) player->inventory->Add(item, false);
    else engine::Log::Error("MartOneLevelController: the player arrives without money");
    PlaySfxDing();
    // Story dereferences the trigger without a check of its own, so this guard has to stay.
    if (triggerLightOff && player) StartSequence(Story());
}

engine::Sequence MartOneLevelController::Story() {
    co_await Next(triggerLightOff->OnTriggerInvoked);
    co_await Blackout();
    // The blackout lasts many seconds, so the handles are tested again before use. If one is gone
    // the story ends here, with canEnterNextLevel untouched.
    if (!player || !player->inventory || !register_ || !door) co_return;
    co_await Next(player->inventory->OnItemAdded);  // the brand cereal, from the changed shelf
    register_->ToggleInteractionPrompt(true);
    co_await DeadWorkerHoldsTheDoorUntilPaid();
    if (door) door->Unlock();
    canEnterNextLevel = true;
    register_->ToggleInteractionPrompt(false);
}

engine::Sequence MartOneLevelController::Blackout() {
    // The player can still move until the burst's second sound has ended; the freeze comes after
    // that.
    co_await TurnOffAllLights();
    if (player) player->fsm.SetCurrentState(PlayerFSMStateType::FROZEN);
    // Swapped in the dark, so the player finds the shelves changed when the lights return.
    for (auto& shelf : shelves)
        if (shelf) shelf->SetDefaultModel(false);
    co_await Wait(kFrozenBeforeKill);
    PlaySfxDing();
    co_await KillMartWorker();
    co_await Wait(kBeforeLightsReturn);
    co_await TurnOnAllLights();
    // With a 3 second scream and a 1 second slash, the freeze lasts 2 + 1 + 2.5 + 2 + 2 + 2.2 =
    // 11.7 seconds.
    if (player) player->fsm.SetCurrentState(PlayerFSMStateType::IDLE);
}

engine::Sequence MartOneLevelController::DeadWorkerHoldsTheDoorUntilPaid() {
    enum { DOOR_USED, PAID };
    // The enum follows the argument order of FirstOf: 0 for the door, 1 for the payment. Each try
    // at the locked door brings the dead worker's line and another round; paying ends the loop.
    while (co_await FirstOf(door->OnInteractionOccurred, register_->OnPaymentMade) == DOOR_USED)
        if (door->isLocked && player && player->playerDialogueHandler)
            player->playerDialogueHandler->ForceDialogue(martWorkerDeadSpeaker.get());
}

engine::Sequence MartOneLevelController::TurnOffAllLights() {
    Play(sfxLightBurst.get());
    Scares::Play(Scares::kLightBurst);
    SetLights(false);
    co_await Wait(kBurstDarkness);
    Play(sfxLightBurstAfter.get());
    co_await Wait(ClipLength(sfxLightBurstAfter.get()));
}

engine::Sequence MartOneLevelController::KillMartWorker() {
    co_await Wait(kBeforeScream);
    Play(sfxScream.get());
    // The slash cuts into the end of the scream: a 3 second clip is waited on for 2.5.
    co_await Wait(ClipLength(sfxScream.get()) - kScreamCutShort);
    Play(sfxSlash.get());
    co_await Wait(ClipLength(sfxSlash.get()) + kAfterSlash);
    Play(sfxClownHorn.get());
    if (martWorker) martWorker->SetActive(false);
    if (martWorkerDead) martWorkerDead->SetActive(true);
}

engine::Sequence MartOneLevelController::TurnOnAllLights() {
    Play(sfxLightOnBuildup.get());
    co_await Wait(kLightsPowerUp);
    SetLights(true);
}

// Calls must alternate, off before on. A second off in a row would save the black values as the
// lit ones, and the shop would stay without ambient light.
void MartOneLevelController::SetLights(bool on) {
    for (auto& light : lights)
        if (light) SwitchLight(*light, on);
    engine::RenderSettings& render = Rt().renderSettings();
    render.reflectionIntensity = on ? 1.0f : 0.0f;
    // The lights come back to the shop as it was lit before, not to a flat full-bright ambient.
    if (!on) {
        litAmbient = render.ambientLight;
        litSky = render.skyColor;
    }
    render.ambientLight = on ? litAmbient : glm::vec4(0, 0, 0, 1);
    render.skyColor = on ? litSky : glm::vec4(0, 0, 0, 1);
}
