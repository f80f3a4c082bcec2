/*
 * Plays the first house as a chain of story beats, from the opening talk to leaving by the front
 * door. Each Through helper runs the ones before it and leaves the scene at a known beat, so a
 * test calls the one it needs and goes on from there. Steps are driven by key presses, by using
 * objects directly or by placing the player, and then by advancing the clock. Delays are mostly
 * checked from both sides, once just before they end and once just after.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/InputActions.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/characters/Mother.h"
#include "game/dialogue/DialogueBoxController.h"
#include "game/levels/HouseOneLevelController.h"
#include "game/player/Footsteps.h"
#include "game/player/Inventory.h"
#include "game/player/Player.h"
#include "game/player/PlayerInteractor.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSeatHandler.h"
#include "game/world/CerealIngredient.h"
#include "game/world/Item.h"
#include "tests/engine/TestRuntime.h"
#include "tests/game/PlayerPose.h"
#include "tests/game/StateChecks.h"

using PlayerStates::PlayerFSMStateType;

// The game's own first house on the controlled clock, played beat by beat.
class HouseOneLevel : public ::testing::Test {
protected:
    TestRuntime t{TestRuntime::GameAssets()};
    engine::LogCapture log;
    HouseOneLevelController* level = nullptr;
    Player* player = nullptr;
    Mother* mother = nullptr;
    TV* tv = nullptr;
    Door* door = nullptr;
    Purse* purse = nullptr;
    RockingChair* chair = nullptr;
    // Getting up takes 1.3 seconds; mother speaks 5 seconds after.
    static constexpr double kTalkDelay = 5;

    void SetUp() override { LoadHouse(); }
    // Kept apart from SetUp because one test loads the house again for every cereal. Each pointer
    // is looked up anew, since the old ones belong to the scene that was replaced.
    void LoadHouse() {
        ASSERT_TRUE(t->scenes().LoadSceneNow("House_1"));
        t.Frames(1);
        level = t->FindObjectOfType<HouseOneLevelController>();
        player = t->FindObjectOfType<Player>();
        mother = t->FindObjectOfType<Mother>();
        tv = t->FindObjectOfType<TV>();
        door = t->FindObjectOfType<Door>();
        purse = t->FindObjectOfType<Purse>();
        chair = t->FindObjectOfType<RockingChair>();
        ASSERT_TRUE(level && player && mother && tv && door && purse && chair);
    }

    // Gives an empty list while her speaker has no dialogue, so a comparison fails instead of
    // reading through null.
    std::vector<std::string> MotherLines() { return mother->speaker->dialogue ? mother->speaker->dialogue->dialogue : std::vector<std::string>{}; }
    // A missing asset is reported as a failure here and yields an empty list, so the caller can
    // carry on.
    std::vector<std::string> Lines(const std::string& asset) {
        std::string error;
        auto a = t->assets().Get<DialogueAsset>(asset, error);
        EXPECT_TRUE(a) << error;
        return a ? a->dialogue : std::vector<std::string>{};
    }
    PlayerTrigger* Trigger(const std::string& name) { return t.Must(name)->GetComponent<PlayerTrigger>(); }

    // What the interactor does when the player uses something in reach.
    void Use(IInteractable* target) {
        // The event is raised only when the target accepts the interaction. A refused use, such as
        // the television's once it is mended, therefore reaches no listener.
        if (target->Interaction(player->gameObject())) player->playerInteractor->OnInteractionOccurred.Raise(target);
        t.Frames(1);
    }
    // Pages through the current conversation as the player would, back to idle.
    void FinishConversation() {
        // Twenty presses are the limit, so a conversation that never closes ends in the assertion
        // below and not in an endless loop. The wait before each press gives the line time to be
        // shown.
        for (int i = 0; i < 20 && IN_STATE(player, CONVERSATION); ++i) {
            t.Seconds(1.5);
            t->actions().Press("GInteract");
            t.Frames(1);
        }
        ASSERT_STATE(player, IDLE);
    }
    void PlaceAndLook(glm::vec3 at, glm::vec3 target) { player_pose::FaceLevel(*player, at, target); }
    glm::vec3 At(const std::string& name) { return t.Must(name)->transform()->position(); }

    // Beats 1 and 2: the opening talk, after which she waits for cereal.
    void ThroughOpening() {
        t.Seconds(3.1);
        t->actions().Press("GInteract");
        // 1.3 seconds to get up, 5 until she speaks and 0.3 to spare: 6.6 seconds after the press.
        t.Seconds(1.3 + kTalkDelay + 0.3);
        ASSERT_STATE(player, CONVERSATION);
        ASSERT_NO_FATAL_FAILURE(FinishConversation());
    }
    // Beats 1 to 4: the opening talk, the first bowl and her invitation to watch.
    void ThroughFirstBowl() {
        ASSERT_NO_FATAL_FAILURE(ThroughOpening());
        // The quaternion takes w first, so 1, 0, 0, 0 means no rotation.
        engine::GameObject* bowl = t->Instantiate(*Template("CompletedNatureBowl"), glm::vec3(0), glm::quat(1, 0, 0, 0));
        // The bowl goes straight to her handler, so neither the kitchen nor the inventory takes
        // part in this shortcut.
        ASSERT_TRUE(mother->interactableHandler->InteractUsingItem(bowl->GetComponent<Item>()));
        t.Seconds(9.75 + 0.05);
        ASSERT_STATE(player, CONVERSATION);
        ASSERT_NO_FATAL_FAILURE(FinishConversation());
    }
    // Beats 5 and 6: the glitched advert, as the second seated scene runs it, and three smacks.
    void ThroughSmacks() {
        ASSERT_NO_FATAL_FAILURE(ThroughFirstBowl());
        // Started by hand, so the player stays on their feet and can go on to the smacks without
        // sitting down and getting up again.
        level->StartSequence(level->PlayGlitchedCommerical());
        t.Frames(2);
        level->SetMotherDialogueMakeItWork();
        // The count comes from the level's own constant, so this helper still mends the set if
        // that number changes.
        for (int i = 0; i < HouseOneLevelController::smacksToFixTv; ++i) Use(tv);
    }
    // Beats 7 to 9: her second request, the doorway, and the look that starts her errand.
    void ThroughStoreRequest() {
        ThroughSmacks();
        // Just past the three seconds between the last smack and her words.
        t.Seconds(3.1);
        ASSERT_NO_FATAL_FAILURE(FinishConversation());
        // The trigger's height less one is the place to stand, and the doorway's plus one is the
        // point to look at, so the view meets her body and not the floor.
        PlaceAndLook(At("MotherAppearsTrigger") - glm::vec3(0, 1, 0), At("Doorway") + glm::vec3(0, 1, 0));
        t.Frames(2);
        // Her words come 1.5 seconds after she is seen, so 1.6 is enough.
        t.Seconds(1.6);
        ASSERT_STATE(player, CONVERSATION);
        ASSERT_NO_FATAL_FAILURE(FinishConversation());
    }
    // Beats 10 and 11: she walks back and sits.
    void ThroughMotherSeated() {
        ASSERT_NO_FATAL_FAILURE(ThroughStoreRequest());
        // Her walk has no fixed length, so frames are run one at a time until she sits, 1200 at
        // most. Stopping on that very frame lets callers time things from her arrival.
        for (int i = 0; i < 60 * 20 && !IN_STATE(mother, SITTING); ++i) t.Frames(1);
        ASSERT_STATE(mother, SITTING);
    }

    std::shared_ptr<const engine::TemplateAsset> Template(const std::string& name) {
        std::string error;
        // held_ shares ownership, so the asset outlives the temporary pointer that callers
        // dereference. The next call replaces it.
        held_ = t->assets().Get<engine::TemplateAsset>(name, error);
        EXPECT_TRUE(held_) << error;
        return held_;
    }

private:
    std::shared_ptr<const engine::TemplateAsset> held_;
};

TEST_F(HouseOneLevel, TheEveningOpensSeatedWithEveryLaterHookDisarmed) {
    EXPECT_STATE(player, SITTING_INTRO);
    EXPECT_STATE(mother, SITTING);
    EXPECT_EQ(mother->transform()->parent(), chair->transform()) << "she starts in her chair";
    // What the next seat leads to is the level's choice and changes with the story: TV here,
    // SITTING_INTRO_TWO after the first bowl, then TV again.
    EXPECT_EQ(level->GetNextPlayerSittingState(), PlayerFSMStateType::TV);
    EXPECT_TRUE(level->CanEnterNextLevel());
    EXPECT_TRUE(player->playerSeatHandler->OnPlayerTookSeat.HasSubscribers());
    EXPECT_TRUE(player->playerSeatHandler->OnPlayerExitedSeat.HasSubscribers());
    EXPECT_FALSE(Trigger("MotherAppearsTrigger")->isTriggerEnabled);
    EXPECT_FALSE(Trigger("PurseFallTrigger")->isTriggerEnabled);
    EXPECT_TRUE(door->isLocked);
    EXPECT_FALSE(purse->interactable);
    EXPECT_FALSE(tv->interactable);
}

// Whatever cereal the first kitchen offers, the bowl made of it must lead on: a bowl she eats
// without inviting the player to the television would leave the evening with no way forward.
TEST_F(HouseOneLevel, EveryBowlTheFirstKitchenOffersLeadsOnToHerInvitation) {
    // Names are kept and not pointers, because every pass below loads the house again and the
    // ingredients found here go with the old scene.
    std::vector<std::string> cereals;
    for (CerealIngredient* c : t->FindObjectsOfType<CerealIngredient>())
        if (c->ingredientType != IngredientType::MILK) cereals.push_back(c->gameObject()->name());
    ASSERT_FALSE(cereals.empty());
    for (const std::string& cereal : cereals) {
        SCOPED_TRACE(cereal);
        ASSERT_NO_FATAL_FAILURE(LoadHouse());
        ASSERT_NO_FATAL_FAILURE(ThroughOpening());
        // The order is that of making a bowl by hand: cereal, a bowl from the stack, cereal to the
        // bowl, milk, milk to the bowl, and the bowl itself last. Each name is looked up only at
        // its turn, so a thing that exists only after an earlier use is still found.
        for (const std::string& thing : {cereal, std::string("BowlStack"), std::string("InteractableBowl"),
                                         std::string("Milk"), std::string("InteractableBowl"),
                                         std::string("InteractableBowl")}) {
            ASSERT_TRUE(t->Find(thing)) << thing;
            Use(t->Find(thing)->GetComponent<IInteractable>());
        }
        // This time the bowl reaches her through an ordinary interaction, so what the player
        // carries has to be the finished bowl.
        Use(mother->interactableHandler.get());
        t.Seconds(9.75 + 0.05);
        EXPECT_STATE(player, CONVERSATION);
        EXPECT_EQ(MotherLines(), Lines("mother_invite_watch"));
    }
}

TEST_F(HouseOneLevel, AfterTheFirstMealSheInvitesThePlayerToTheTelevision) {
    ASSERT_NO_FATAL_FAILURE(ThroughFirstBowl());
    EXPECT_EQ(MotherLines(), Lines("mother_invite_watch"));
    EXPECT_STATE(mother, SITTING);
    // The first meal must have changed the level's answer before the sofa is used, since sitting
    // down takes whatever state the level names.
    EXPECT_EQ(level->GetNextPlayerSittingState(), PlayerFSMStateType::SITTING_INTRO_TWO);
    Use(t.Must("Sofa")->GetComponent<Seat>());
    EXPECT_STATE(player, SITTING_INTRO_TWO) << "the seat handler asks the level";
    // The second seated scene: the advert breaks up at once, her words come 3 seconds after it.
    t.Frames(2);
    EXPECT_TRUE(tv->interactable);
    EXPECT_EQ(level->GetNextPlayerSittingState(), PlayerFSMStateType::TV);
    EXPECT_EQ(MotherLines(), Lines("mother_make_it_work"));
    // Two frames and 2.9 seconds fall short of the 3 second wait; the further 0.2 goes past it.
    t.Seconds(2.9);
    EXPECT_STATE(player, SITTING_INTRO_TWO);
    t.Seconds(0.2);
    EXPECT_STATE(player, CONVERSATION);
}

TEST_F(HouseOneLevel, TheThirdSmackFixesTheTelevisionAndHerSecondRequestFollowsThreeSecondsLater) {
    ASSERT_NO_FATAL_FAILURE(ThroughFirstBowl());
    // The steps of ThroughSmacks are written out here so that the state can be checked between one
    // smack and the next.
    level->StartSequence(level->PlayGlitchedCommerical());
    t.Frames(2);
    EXPECT_EQ(level->GetNextPlayerSittingState(), PlayerFSMStateType::TV);
    EXPECT_TRUE(tv->interactable);
    level->SetMotherDialogueMakeItWork();
    EXPECT_EQ(MotherLines(), Lines("mother_make_it_work"));
    Use(tv);
    Use(tv);
    EXPECT_EQ(level->SmacksCount(), 2);
    EXPECT_TRUE(tv->interactable) << "two smacks only count";
    EXPECT_EQ(MotherLines(), Lines("mother_make_it_work"));
    Use(tv);
    // The set must refuse smacks from the moment it is mended, or a fourth one could start her
    // second request again.
    EXPECT_FALSE(tv->interactable);
    EXPECT_FALSE(tv->Interaction(player->gameObject())) << "no smacks once it works";
    EXPECT_EQ(level->SmacksCount(), 3);
    EXPECT_EQ(MotherLines(), Lines("mother_second_bowl"));
    // 2.9 seconds is still silent and 3.1 is not. The doorway trigger has to stay off until she
    // speaks, or she could be moved there before asking for the second bowl.
    t.Seconds(2.9);
    EXPECT_STATE(player, IDLE);
    EXPECT_FALSE(Trigger("MotherAppearsTrigger")->isTriggerEnabled);
    t.Seconds(0.2);
    EXPECT_STATE(player, CONVERSATION);
    EXPECT_STATE(mother, AWAITING_CEREAL);
    EXPECT_TRUE(Trigger("MotherAppearsTrigger")->isTriggerEnabled);
}

TEST_F(HouseOneLevel, OnTheWayToTheKitchenSheStandsInTheDoorwayAndSpeaksOnceSeen) {
    ThroughSmacks();
    t.Seconds(3.1);
    ASSERT_NO_FATAL_FAILURE(FinishConversation());
    // Walking in with her out of view: she is moved, but nothing is said yet.
    PlaceAndLook(At("MotherAppearsTrigger") - glm::vec3(0, 1, 0), At("TV"));
    t.Frames(2);
    EXPECT_TRUE(log.Contains("Teleport mother to doorway"));
    EXPECT_STATE(mother, STANDING);
    EXPECT_EQ(mother->transform()->parent(), nullptr);
    // Compared by distance with a small tolerance, since positions in floating point need not
    // match to the last digit.
    EXPECT_LT(glm::distance(mother->transform()->position(), At("Doorway")), 1e-4f);
    EXPECT_EQ(chair->GetComponent<engine::Animator>()->currentState(), "RockingChair_Idle");
    EXPECT_EQ(MotherLines(), Lines("mother_store_request"));
    auto* appear = t.Must("MotherAppearSfx")->GetComponent<engine::AudioSource>();
    // A full second would be long enough for the sound, which comes 0.2 seconds after she is seen.
    // Silence shows that the wait has not begun.
    t.Seconds(1);
    EXPECT_FALSE(appear->isPlaying());
    // Turning round: the sound at 0.2 seconds, her words at 1.5.
    PlaceAndLook(player->transform()->position(), At("Doorway") + glm::vec3(0, 1, 0));
    // One frame lets the look be noticed. The steps after it add up to 0.15, 0.25, 1.4 and 1.5
    // seconds, on either side of the sound and then of her words.
    t.Frames(1);
    t.Seconds(0.15);
    EXPECT_FALSE(appear->isPlaying());
    t.Seconds(0.1);
    EXPECT_TRUE(appear->isPlaying());
    t.Seconds(1.15);
    EXPECT_STATE(player, IDLE);
    t.Seconds(0.1);
    EXPECT_STATE(player, CONVERSATION);
    ASSERT_NO_FATAL_FAILURE(FinishConversation());
    // Twice the 1.5 second wait, so a second start of the scene would have shown by now.
    t.Seconds(3);
    EXPECT_STATE(player, IDLE) << "looking at her again does nothing more";
}

// The story's trigger volumes are invisible: a player who steps back toward the sofa still
// sees her in the doorway through them.
TEST_F(HouseOneLevel, SeenFromBesideTheSofaThroughTheTriggerSheStillSpeaks) {
    ThroughSmacks();
    t.Seconds(3.1);
    FinishConversation();
    PlaceAndLook(At("MotherAppearsTrigger") - glm::vec3(0, 1, 0), At("TV"));
    t.Frames(2);
    ASSERT_STATE(mother, STANDING);
    PlaceAndLook({-1.5f, 0, -2.9f}, At("Doorway") + glm::vec3(0, 1, 0));
    t.Frames(1);
    t.Seconds(1.7);
    EXPECT_STATE(player, CONVERSATION);
}

TEST_F(HouseOneLevel, HerErrandToldSheWalksBackAndRocksInHerChair) {
    ASSERT_NO_FATAL_FAILURE(ThroughStoreRequest());
    EXPECT_STATE(mother, WALK_TO_CHAIR);
    // The whole logged text has to match, colour tags and two decimals included, so a change in
    // its format fails here as well as a change of place.
    EXPECT_TRUE(log.Contains("<color=#FF6347>Position: (2.20, 0.00, -2.60)</color>"));
    // The door is still only locked while she walks.
    Use(door);
    // The line about the money comes 2 seconds after a locked try, so 2.5 seconds of quiet shows
    // that this try did not start it.
    t.Seconds(2.5);
    EXPECT_STATE(player, IDLE);
    for (int i = 0; i < 60 * 20 && !IN_STATE(mother, SITTING); ++i) t.Frames(1);
    ASSERT_STATE(mother, SITTING);
    // The logged words say that she has reached the reclining chair.
    EXPECT_TRUE(log.Contains("<color=#FF0000><b><size=14>到达躺椅</size></b></color>"));
    EXPECT_EQ(mother->transform()->parent(), chair->transform());
    EXPECT_LT(glm::distance(mother->transform()->localPosition(), HouseOneLevelController::kSeatInChair), 1e-5f);
    // Once seated she is carried by the chair's transform, so her own agent must no longer be
    // steering her.
    EXPECT_FALSE(mother->pathController->Agent()->enabled());
    EXPECT_EQ(chair->GetComponent<engine::Animator>()->currentState(), "Anim_Rocking");
    t.Seconds(0.5);
    EXPECT_EQ(mother->transform()->parent(), chair->transform()) << "one arrival only";
}

TEST_F(HouseOneLevel, TheLockedDoorSendsThePlayerToHerPurseAndTheMoneyOpensIt) {
    // The purse trigger is off until she has told about the money.
    PlaceAndLook(At("PurseFallTrigger") - glm::vec3(0, 1, 0), At("PurseSpot"));
    t.Frames(2);
    EXPECT_FALSE(Trigger("PurseFallTrigger")->HasInvoked());
    ASSERT_NO_FATAL_FAILURE(ThroughMotherSeated());
    // Her lines are swapped at once but spoken 2 seconds later. The purse and its trigger are
    // armed only with the words, so the player cannot take the money before hearing of it.
    Use(door);
    EXPECT_EQ(MotherLines(), Lines("mother_grab_cash"));
    t.Seconds(1.9);
    EXPECT_FALSE(purse->interactable);
    t.Seconds(0.2);
    EXPECT_STATE(player, CONVERSATION);
    EXPECT_TRUE(purse->interactable);
    EXPECT_TRUE(Trigger("PurseFallTrigger")->isTriggerEnabled);
    ASSERT_NO_FATAL_FAILURE(FinishConversation());
    Use(door);
    t.Seconds(2.5);
    EXPECT_STATE(player, IDLE) << "later locked tries say nothing more";
    EXPECT_TRUE(door->isLocked);
    // Frames are run at both places, so the player is known to be at the door before standing
    // inside the trigger.
    PlaceAndLook(At("FrontDoor") + glm::vec3(1, -1, 0), At("FrontDoor"));
    t.Frames(2);
    PlaceAndLook(At("PurseFallTrigger") - glm::vec3(0, 1, 0), At("PurseSpot"));
    t.Frames(2);
    EXPECT_TRUE(Trigger("PurseFallTrigger")->HasInvoked());
    EXPECT_EQ(purse->GetComponent<engine::Animator>()->currentState(), "Purse_Drop");
    Use(purse);
    EXPECT_FALSE(door->isLocked);
    EXPECT_FALSE(purse->interactable);
    // Stops the test when nothing is equipped, because the next line reads through the pointer.
    ASSERT_TRUE(player->inventory->GetEquippedItem());
    EXPECT_EQ(player->inventory->GetEquippedItem()->GetInventoryItemType(), InventoryItemType::CASH);
    Use(door);
    t.Seconds(2.5);
    EXPECT_EQ(t->scenes().activeScene().name, "Outside_1");
}

// The living room's boards and the kitchen's tiles sound different underfoot.
TEST_F(HouseOneLevel, StepsAreWoodInTheLivingRoomAndTileInTheKitchen) {
    Footsteps* steps = player->footsteps.get();
    ASSERT_NE(steps, nullptr);
    struct Case {
        glm::vec3 at;
        const std::vector<engine::Handle<engine::AudioSource>>* expected;
    } cases[] = {{{0, 0, -3}, &steps->sfxWood}, {{-2, 0, 3.5f}, &steps->sfxTile}, {{3, 0, 5}, &steps->sfxTile}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z);
        player->transform()->setPosition(c.at);
        // The addresses are compared, so two lists that happen to hold the same sounds would still
        // count as different. No frame runs after the move, so the surface must be found at the
        // time of the call.
        EXPECT_EQ(&steps->GetFootstepSfx(), c.expected);
    }
}
