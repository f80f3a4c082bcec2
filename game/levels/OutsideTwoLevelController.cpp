/*
 * Hands the player the cereal when the level starts, then leaves two sequences asleep, one for
 * each trigger. Neither knows of the other, and the clown's dash and the voice share no state.
 * Each runs once and ends, so walking through a trigger a second time starts nothing more from
 * here.
 */
#include "game/levels/OutsideTwoLevelController.h"

#include "engine/core/EventAwait.h"
#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/levels/CarriedItems.h"

REGISTER_COMPONENT(OutsideTwoLevelController);

using PlayerStates::PlayerFSMStateType;

void OutsideTwoLevelController::Fields(engine::FieldVisitor& v) {
    v.Field("player", player, engine::Required);
    v.Field("triggerGoofyRun", triggerGoofyRun, engine::Required);
    v.Field("triggerSfxClownVoice", triggerSfxClownVoice, engine::Required);
    v.Field("clown", clown, engine::Required);
    v.Field("sfxClownVoice", sfxClownVoice, engine::Required);
    v.Field("bonkerooCerealPrefab", bonkerooCerealPrefab, engine::Required);
}

PlayerFSMStateType OutsideTwoLevelController::GetNextPlayerSittingState() {
    engine::Log::Error("OutsideTwoLevelController has no seats; the player walks on");
    return PlayerFSMStateType::IDLE;
}

void OutsideTwoLevelController::Start() {
    HandOverCarriedItem<IInventoryItem>(player.get(), bonkerooCerealPrefab, "OutsideTwoLevelController");
    // A missing trigger costs only its own beat. The sequence uses its trigger straight away, so
    // it must not be started without one.
    if (triggerGoofyRun) StartSequence(GoofyRun());
    if (triggerSfxClownVoice) StartSequence(ClownVoice());
}

engine::Sequence OutsideTwoLevelController::GoofyRun() {
    co_await engine::Next(triggerGoofyRun->OnTriggerInvoked);
    engine::Log::Info("Clown goofy run triggered");
    // Tested after the wait, because what counts is whether the clown is there when the trigger
    // fires.
    if (!clown) co_return;
    // The run belongs to the clown: it goes on, and ends, with the clown's own object.
    clown->gameObject()->SetActive(true);
    clown->StartSequence(clown->StartGoofyRunForward());
}

engine::Sequence OutsideTwoLevelController::ClownVoice() {
    co_await engine::Next(triggerSfxClownVoice->OnTriggerInvoked);
    engine::Log::Info("Clown voice triggered");
    if (sfxClownVoice) sfxClownVoice->Play();
}
