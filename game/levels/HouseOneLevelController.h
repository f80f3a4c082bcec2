#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Sequence.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Fields.h"
#include "game/characters/Mother.h"
#include "game/core/LevelController.h"
#include "game/dialogue/DialogueAsset.h"
#include "game/player/Player.h"
#include "game/world/Door.h"
#include "game/world/PlayerTrigger.h"
#include "game/world/Purse.h"
#include "game/world/RockingChair.h"
#include "game/world/TV.h"

// The first evening at home: cereal for mother, the broken television, a second bowl she never
// gets, and the trip to the store with money from her purse.
class HouseOneLevelController : public LevelController {
public:
    static constexpr int smacksToFixTv = 3;
    static constexpr double kSecondBowlRequestDelay = 3;
    static constexpr double kMotherAppearSoundDelay = 0.2;
    static constexpr double kStoreRequestDelay = 1.5;
    static constexpr double kGrabCashDelay = 2;
    static constexpr glm::vec3 kSeatInChair{0, 0, 0.059f};

    bool CanEnterNextLevel() override { return true; }
    PlayerStates::PlayerFSMStateType GetNextPlayerSittingState() override { return nextPlayerSittingState; }

    // Called by her first meal's end, by the second seated scene, and by this script.
    void InvokeSecondIntro();
    engine::Sequence PlayGlitchedCommerical();
    void SetMotherDialogueMakeItWork() { UpdateMotherDialogue(motherMakeItWork); }
    void ForceDialogueFromMother();

    int SmacksCount() const { return smacksCount; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    void UpdateMotherDialogue(const engine::AssetRef<DialogueAsset>& dialogueAsset);
    void SetMotherState(MotherFSMStateType state);

    void OnPlayerTookSeat() {}
    void OnPlayerExitedSeat() {}
    // From the broken advert to the open front door, told in order.
    engine::Sequence FromTheTelevisionToTheStore();
    engine::Sequence PlayMotherAppearSound();
    engine::Sequence DropThePurseWhenThePlayerComes();

    // The broken advert has started: the rest of the evening can go on.
    engine::Event<> OnGlitchedAdvertStarted;

    engine::Handle<Mother> mother;
    engine::Handle<Player> player;
    engine::Handle<TV> tv;
    engine::Handle<RockingChair> rockingChair;
    engine::Handle<Purse> purse;
    engine::Handle<Door> door;
    engine::AssetRef<DialogueAsset> motherInviteWatchDialogue;
    engine::AssetRef<DialogueAsset> motherMakeItWork;
    engine::AssetRef<DialogueAsset> motherSecondBowlRequest;
    engine::AssetRef<DialogueAsset> motherStoreRequest;
    engine::AssetRef<DialogueAsset> motherGrabCash;
    engine::Handle<PlayerTrigger> motherAppearsAfterSecondBowl;
    engine::Handle<PlayerTrigger> triggerPurseFall;
    engine::Handle<engine::Transform> motherAppearAfterSecondBowlPosition;
    engine::Handle<engine::AudioSource> sfxMotherAppear;
    PlayerStates::PlayerFSMStateType nextPlayerSittingState = PlayerStates::PlayerFSMStateType::TV;
    int smacksCount = 0;
};
