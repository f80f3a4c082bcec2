#include "game/levels/HouseOneLevelController.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/Registry.h"
#include "game/dialogue/DialogueBoxController.h"
#include "game/player/PlayerDialogueHandler.h"
#include "game/player/PlayerSeatHandler.h"

REGISTER_COMPONENT(HouseOneLevelController);

using PlayerStates::PlayerFSMStateType;

namespace {
std::string VectorText(const glm::vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}
}  // namespace

void HouseOneLevelController::Fields(engine::FieldVisitor& v) {
    v.Field("mother", mother, engine::Required);
    v.Field("player", player, engine::Required);
    v.Field("tv", tv, engine::Required);
    v.Field("rockingChair", rockingChair, engine::Required);
    v.Field("purse", purse, engine::Required);
    v.Field("door", door, engine::Required);
    v.Field("motherInviteWatchDialogue", motherInviteWatchDialogue, engine::Required);
    v.Field("motherMakeItWork", motherMakeItWork, engine::Required);
    v.Field("motherSecondBowlRequest", motherSecondBowlRequest, engine::Required);
    v.Field("motherStoreRequest", motherStoreRequest, engine::Required);
    v.Field("motherGrabCash", motherGrabCash, engine::Required);
    v.Field("motherAppearsAfterSecondBowl", motherAppearsAfterSecondBowl, engine::Required);
    v.Field("triggerPurseFall", triggerPurseFall, engine::Required);
    v.Field("motherAppearAfterSecondBowlPosition", motherAppearAfterSecondBowlPosition, engine::Required);
    v.Field("sfxMotherAppear", sfxMotherAppear, engine::Required);
}

void HouseOneLevelController::UpdateMotherDialogue(const engine::AssetRef<DialogueAsset>& dialogueAsset) {
    if (mother && mother->speaker) mother->speaker->SetDialogueAsset(dialogueAsset);
}

// Her machine is built on her first frame; before that there is nothing to switch.
void HouseOneLevelController::SetMotherState(MotherFSMStateType state) {
    if (mother && mother->fsm) mother->fsm->SetCurrentState(state);
}

void HouseOneLevelController::ForceDialogueFromMother() {
    Player* scenePlayer = engine::Rt().FindObjectOfType<Player>();
    if (!scenePlayer || !scenePlayer->playerDialogueHandler || !mother) return;
    scenePlayer->playerDialogueHandler->ForceDialogue(mother->speaker.get());
}

// Beat 1: the evening opens with the player already seated; the seated states take it from there
// to her first request for cereal, and her meal calls back into InvokeSecondIntro.
void HouseOneLevelController::Start() {
    if (!player) return;
    player->fsm.SetCurrentState(PlayerFSMStateType::SITTING_INTRO);
    if (PlayerSeatHandler* seats = player->playerSeatHandler.get()) {
        seats->OnPlayerTookSeat.Subscribe(this, &HouseOneLevelController::OnPlayerTookSeat);
        seats->OnPlayerExitedSeat.Subscribe(this, &HouseOneLevelController::OnPlayerExitedSeat);
    }
}

// Beat 4: after the first bowl she asks the player to sit down and watch.
void HouseOneLevelController::InvokeSecondIntro() {
    UpdateMotherDialogue(motherInviteWatchDialogue);
    ForceDialogueFromMother();
    SetMotherState(MotherFSMStateType::SITTING);
    nextPlayerSittingState = PlayerFSMStateType::SITTING_INTRO_TWO;
}

// Beat 5: the seated player sees the advert break up; the television can now be smacked.
engine::Sequence HouseOneLevelController::PlayGlitchedCommerical() {
    nextPlayerSittingState = PlayerFSMStateType::TV;
    if (!tv) co_return;
    tv->ToggleInteractionPrompt(true);
    tv->OnSmackOccurred.Subscribe(this, &HouseOneLevelController::OnPlayerSmackedTv);
    co_await tv->PlayGlitchedCommerical();
}

// Beat 6: three smacks fix it.
void HouseOneLevelController::OnPlayerSmackedTv() {
    ++smacksCount;
    if (smacksCount < smacksToFixTv) return;
    if (tv) tv->ToggleInteractionPrompt(false);
    StartSequence(InvokeSecondBowlRequest());
}

// Beat 7: the picture comes back and she wants another bowl.
engine::Sequence HouseOneLevelController::InvokeSecondBowlRequest() {
    if (tv) StartSequence(tv->PlayHealthyCommerical());
    UpdateMotherDialogue(motherSecondBowlRequest);
    co_await engine::Wait(kSecondBowlRequestDelay);
    ForceDialogueFromMother();
    SetMotherState(MotherFSMStateType::AWAITING_CEREAL);
    if (motherAppearsAfterSecondBowl) {
        motherAppearsAfterSecondBowl->OnTriggerInvoked.Subscribe(
            this, &HouseOneLevelController::OnMotherAppearsAfterSecondBowl);
        motherAppearsAfterSecondBowl->EnableTrigger();
    }
}

// Beat 8: on the way to the kitchen she is suddenly standing in the doorway.
void HouseOneLevelController::OnMotherAppearsAfterSecondBowl() {
    engine::Log::Info("Teleport mother to doorway");
    SetMotherState(MotherFSMStateType::STANDING);
    if (!mother) return;
    mother->transform()->SetParent(nullptr, true);
    if (rockingChair) rockingChair->StopRocking();
    if (motherAppearAfterSecondBowlPosition) {
        mother->transform()->setPosition(motherAppearAfterSecondBowlPosition->position());
        mother->transform()->setRotation(motherAppearAfterSecondBowlPosition->rotation());
    }
    UpdateMotherDialogue(motherStoreRequest);
    if (PlayerDetector* detector = mother->playerDetector.get()) {
        detector->OnPlayerLooking.Subscribe(this, &HouseOneLevelController::OnPlayerLookedAtMother);
        detector->EnableDetection();
    }
}

// Beat 9: the player sees her there.
void HouseOneLevelController::OnPlayerLookedAtMother() {
    if (mother && mother->playerDetector)
        mother->playerDetector->OnPlayerLooking.Unsubscribe(this, &HouseOneLevelController::OnPlayerLookedAtMother);
    StartSequence(PlayMotherAppearSound());
    StartSequence(AskForStore());
}

engine::Sequence HouseOneLevelController::PlayMotherAppearSound() {
    co_await engine::Wait(kMotherAppearSoundDelay);
    if (sfxMotherAppear) sfxMotherAppear->Play();
}

engine::Sequence HouseOneLevelController::AskForStore() {
    co_await engine::Wait(kStoreRequestDelay);
    ForceDialogueFromMother();
    DialogueBoxController::OnDialogueEnded.Subscribe(this, &HouseOneLevelController::OnMotherStoreRequestDialogueEnd);
}

// Beat 10: her errand told, she walks back to her chair.
void HouseOneLevelController::OnMotherStoreRequestDialogueEnd() {
    DialogueBoxController::OnDialogueEnded.Unsubscribe(this, &HouseOneLevelController::OnMotherStoreRequestDialogueEnd);
    if (!mother || !mother->pathController || !rockingChair) return;
    glm::vec3 chair = rockingChair->transform()->position();
    mother->pathController->SetDestination(chair);
    engine::Log::Info("<color=#FF6347>Position: " + VectorText(chair) + "</color>");
    SetMotherState(MotherFSMStateType::WALK_TO_CHAIR);
    if (engine::NavMeshAgent* agent = mother->pathController->Agent()) agent->setEnabled(true);
    mother->pathController->OnTargetReachedEvent.Subscribe(this, &HouseOneLevelController::OnMotherReachedRockingChair);
}

// Beat 11: seated and rocking again; now the front door matters.
void HouseOneLevelController::OnMotherReachedRockingChair() {
    engine::Log::Info("<color=#FF0000><b><size=14>到达躺椅</size></b></color>");
    if (!mother || !mother->pathController) return;
    if (engine::NavMeshAgent* agent = mother->pathController->Agent()) agent->setEnabled(false);
    mother->pathController->OnTargetReachedEvent.Unsubscribe(this, &HouseOneLevelController::OnMotherReachedRockingChair);
    if (rockingChair) {
        mother->transform()->SetParent(rockingChair->transform(), true);
        mother->transform()->setLocalPosition(kSeatInChair);
        mother->transform()->setLocalRotation(glm::quat(1, 0, 0, 0));
    }
    SetMotherState(MotherFSMStateType::SITTING);
    if (rockingChair) rockingChair->StartRocking();
    if (door) door->OnInteractionOccurred.Subscribe(this, &HouseOneLevelController::OnDoorUseEvent);
}

// Beat 12: the door is locked and she has the money for the store.
void HouseOneLevelController::OnDoorUseEvent() {
    if (door) door->OnInteractionOccurred.Unsubscribe(this, &HouseOneLevelController::OnDoorUseEvent);
    UpdateMotherDialogue(motherGrabCash);
    StartSequence(TellAboutMoney());
}

engine::Sequence HouseOneLevelController::TellAboutMoney() {
    co_await engine::Wait(kGrabCashDelay);
    ForceDialogueFromMother();
    if (purse) purse->ToggleInteractionPrompt(true);
    if (triggerPurseFall) {
        triggerPurseFall->EnableTrigger();
        triggerPurseFall->OnTriggerInvoked.Subscribe(this, &HouseOneLevelController::OnTriggerPurseFallInvoked);
    }
    if (purse) purse->OnInteractionOccurred.Subscribe(this, &HouseOneLevelController::OnPlayerGrabbedMoney);
}

// Beat 13.
void HouseOneLevelController::OnTriggerPurseFallInvoked() {
    if (triggerPurseFall)
        triggerPurseFall->OnTriggerInvoked.Unsubscribe(this, &HouseOneLevelController::OnTriggerPurseFallInvoked);
    if (purse) purse->DropPurse();
}

// Beat 14: money in hand, the door opens; using it leaves the house.
void HouseOneLevelController::OnPlayerGrabbedMoney() {
    if (purse) {
        purse->OnInteractionOccurred.Unsubscribe(this, &HouseOneLevelController::OnPlayerGrabbedMoney);
        purse->ToggleInteractionPrompt(false);
    }
    if (door) door->isLocked = false;
}
