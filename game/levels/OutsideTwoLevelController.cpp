#include "game/levels/OutsideTwoLevelController.h"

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
    if (triggerGoofyRun) triggerGoofyRun->OnTriggerInvoked.Subscribe(this, &OutsideTwoLevelController::OnGoofyRunTriggered);
    if (triggerSfxClownVoice)
        triggerSfxClownVoice->OnTriggerInvoked.Subscribe(this, &OutsideTwoLevelController::OnClownVoiceTriggered);
}

void OutsideTwoLevelController::OnGoofyRunTriggered() {
    triggerGoofyRun->OnTriggerInvoked.Unsubscribe(this, &OutsideTwoLevelController::OnGoofyRunTriggered);
    engine::Log::Info("Clown goofy run triggered");
    if (!clown) return;
    // The run belongs to the clown: it goes on, and ends, with the clown's own object.
    clown->gameObject()->SetActive(true);
    clown->StartSequence(clown->StartGoofyRunForward());
}

void OutsideTwoLevelController::OnClownVoiceTriggered() {
    triggerSfxClownVoice->OnTriggerInvoked.Unsubscribe(this, &OutsideTwoLevelController::OnClownVoiceTriggered);
    engine::Log::Info("Clown voice triggered");
    if (sfxClownVoice) sfxClownVoice->Play();
}
