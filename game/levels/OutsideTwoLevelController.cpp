#include "game/levels/OutsideTwoLevelController.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/levels/CarriedItems.h"

REGISTER_COMPONENT(OutsideTwoLevelController);

using PlayerStates::PlayerFSMStateType;

void OutsideTwoLevelController::Fields(engine::FieldVisitor& v) {
    v.Field("player", player);
    v.Field("triggerGoofyRun", triggerGoofyRun);
    v.Field("triggerSfxClownVoice", triggerSfxClownVoice);
    v.Field("clown", clown);
    v.Field("sfxClownVoice", sfxClownVoice);
    v.Field("bonkerooCerealPrefab", bonkerooCerealPrefab);
}

void OutsideTwoLevelController::Validate(std::vector<std::string>& errors) const {
    if (!player) errors.push_back("player is not set");
    if (!triggerGoofyRun) errors.push_back("triggerGoofyRun is not set");
    if (!triggerSfxClownVoice) errors.push_back("triggerSfxClownVoice is not set");
    if (!clown) errors.push_back("clown is not set");
    if (!sfxClownVoice) errors.push_back("sfxClownVoice is not set");
    if (!bonkerooCerealPrefab) errors.push_back("bonkerooCerealPrefab is not set");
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
