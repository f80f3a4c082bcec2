#include "game/levels/HouseOneLevelController.h"

#include <cstdio>

#include "engine/core/EventAwait.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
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

void HouseOneLevelController::SetMotherState(MotherFSMStateType state) {
    if (mother) mother->SetState(state);
}

void HouseOneLevelController::ForceDialogueFromMother() {
    Player* scenePlayer = engine::Rt().FindObjectOfType<Player>();
    if (!scenePlayer || !scenePlayer->playerDialogueHandler || !mother) return;
    scenePlayer->playerDialogueHandler->ForceDialogue(mother->speaker.get());
}

// Beats 1 to 3 belong to the seated states: the evening opens with the player already seated,
// and she asks for cereal; her meal calls InvokeSecondIntro.
void HouseOneLevelController::Start() {
    if (!player) return;
    player->fsm.SetCurrentState(PlayerFSMStateType::SITTING_INTRO);
    if (PlayerSeatHandler* seats = player->playerSeatHandler.get()) {
        seats->OnPlayerTookSeat.Subscribe(this, &HouseOneLevelController::OnPlayerTookSeat);
        seats->OnPlayerExitedSeat.Subscribe(this, &HouseOneLevelController::OnPlayerExitedSeat);
    }
    if (mother && tv && rockingChair && purse && door && motherAppearsAfterSecondBowl && triggerPurseFall)
        StartSequence(FromTheTelevisionToTheStore());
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
    OnGlitchedAdvertStarted.Raise();
    co_await tv->PlayGlitchedCommerical();
}

engine::Sequence HouseOneLevelController::FromTheTelevisionToTheStore() {
    using engine::Next;
    using engine::Wait;
    co_await Next(OnGlitchedAdvertStarted);

    // Beat 6: three smacks fix it.
    while (smacksCount < smacksToFixTv) {
        co_await Next(tv->OnSmackOccurred);
        ++smacksCount;
    }
    tv->ToggleInteractionPrompt(false);

    // Beat 7: the picture comes back and she wants another bowl.
    StartSequence(tv->PlayHealthyCommerical());
    UpdateMotherDialogue(motherSecondBowlRequest);
    co_await Wait(kSecondBowlRequestDelay);
    ForceDialogueFromMother();
    SetMotherState(MotherFSMStateType::AWAITING_CEREAL);
    motherAppearsAfterSecondBowl->EnableTrigger();

    // Beat 8: on the way to the kitchen she is suddenly standing in the doorway.
    co_await Next(motherAppearsAfterSecondBowl->OnTriggerInvoked);
    engine::Log::Info("Teleport mother to doorway");
    SetMotherState(MotherFSMStateType::STANDING);
    rockingChair->StopRocking();
    if (motherAppearAfterSecondBowlPosition) mother->AppearAt(*motherAppearAfterSecondBowlPosition);
    else mother->transform()->SetParent(nullptr, true);
    UpdateMotherDialogue(motherStoreRequest);

    // Beat 9: the player sees her there, and she sends them to the store.
    if (PlayerDetector* detector = mother->playerDetector.get()) {
        detector->EnableDetection();
        co_await Next(detector->OnPlayerLooking);
    }
    StartSequence(PlayMotherAppearSound());
    co_await Wait(kStoreRequestDelay);
    ForceDialogueFromMother();
    co_await Next(DialogueBoxController::OnDialogueEnded);

    // Beat 10: her errand told, she walks back to her chair.
    glm::vec3 chair = rockingChair->transform()->position();
    mother->WalkTo(chair);
    engine::Log::Info("<color=#FF6347>Position: " + VectorText(chair) + "</color>");
    SetMotherState(MotherFSMStateType::WALK_TO_CHAIR);
    if (mother->pathController) co_await Next(mother->pathController->OnTargetReachedEvent);

    // Beat 11: seated and rocking again; now the front door matters.
    engine::Log::Info("<color=#FF0000><b><size=14>到达躺椅</size></b></color>");
    mother->SitIn(*rockingChair->transform(), kSeatInChair);
    SetMotherState(MotherFSMStateType::SITTING);
    rockingChair->StartRocking();

    // Beat 12: the door is locked and she has the money for the store.
    co_await Next(door->OnInteractionOccurred);
    UpdateMotherDialogue(motherGrabCash);
    co_await Wait(kGrabCashDelay);
    ForceDialogueFromMother();
    purse->ToggleInteractionPrompt(true);
    triggerPurseFall->EnableTrigger();
    StartSequence(DropThePurseWhenThePlayerComes());

    // Beat 14: money in hand, the door opens; using it leaves the house.
    co_await Next(purse->OnInteractionOccurred);
    purse->ToggleInteractionPrompt(false);
    door->isLocked = false;
}

engine::Sequence HouseOneLevelController::PlayMotherAppearSound() {
    co_await engine::Wait(kMotherAppearSoundDelay);
    if (sfxMotherAppear) sfxMotherAppear->Play();
}

// Beat 13: the purse falls when the player comes near.
engine::Sequence HouseOneLevelController::DropThePurseWhenThePlayerComes() {
    co_await engine::Next(triggerPurseFall->OnTriggerInvoked);
    if (purse) purse->DropPurse();
}
