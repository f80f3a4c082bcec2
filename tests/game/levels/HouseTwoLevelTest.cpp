/*
 * Plays the second house from the homecoming through the mother's fit and the blackout to the
 * clown's chase, and then to either of its ends, the open front door or the restart screen. Delays
 * are turned into whole frames, so a test can stop one frame before an event and check that the
 * next one brings it. The order is fixed: her first request, the fit, the flicker, the swap in the
 * dark, the chase. Tests that need the chase use PlayToTheChase, while others start the fit
 * directly to skip the meal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/input/InputActions.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Light.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/Mother.h"
#include "game/characters/MotherClown.h"
#include "game/core/GameController.h"
#include "game/levels/HouseTwoLevelController.h"
#include "game/player/Inventory.h"
#include "game/player/Player.h"
#include "game/player/PlayerMovement.h"
#include "game/world/Door.h"
#include "game/world/TV.h"
#include "game/world/Weapon.h"
#include "tests/engine/TestRuntime.h"
#include "tests/game/PlayerPose.h"
#include "tests/game/StateChecks.h"

namespace {

// The real second house scene, loaded straight in and played on the controlled clock.
class HouseTwo : public ::testing::Test {
protected:
    // Shared by the runtime and by FramesFor; if the two differed, each count of frames would miss
    // its moment.
    static constexpr int kFps = 60;
    TestRuntime t{TestRuntime::GameAssets(), kFps};
    engine::LogCapture log;
    HouseTwoLevelController* level = nullptr;
    Player* player = nullptr;
    Mother* mother = nullptr;
    MotherClown* clown = nullptr;
    Door* door = nullptr;
    std::vector<engine::Light*> lights;
    engine::AudioSource* lightSwitch = nullptr;
    engine::AudioSource* horn = nullptr;

    void SetUp() override {
        ASSERT_TRUE(t->scenes().LoadSceneNow("House_2"));
        level = t->FindObjectOfType<HouseTwoLevelController>();
        player = t->FindObjectOfType<Player>();
        mother = t->FindObjectOfType<Mother>();
        // The argument includes inactive objects. The clown is switched off until the blackout,
        // and a plain search would miss it.
        clown = t->FindObjectOfType<MotherClown>(true);
        ASSERT_TRUE(level && player && mother && clown);
        door = t.Must("Front Door")->GetComponent<Door>();
        for (const char* name : {"Living Room Light", "Kitchen Light", "Hall Light"})
            lights.push_back(t.Must(name)->GetComponent<engine::Light>());
        lightSwitch = t.Must("House Two Level/LightSwitchSfx")->GetComponent<engine::AudioSource>();
        horn = t.Must("House Two Level/HornSfx")->GetComponent<engine::AudioSource>();
        // The first frame runs after the lookups, and the waits in the tests are counted from its
        // end.
        t.Frames(1);
    }

    // Rounds up to the first frame at which the time has passed: 1.5 seconds gives 90, and 1.51
    // gives 90.6 and so 91. The small amount taken off keeps a product such as 90.0000000001 from
    // becoming 91.
    static int FramesFor(double seconds) { return static_cast<int>(std::ceil(seconds * kFps - 1e-6)); }
    std::string Scene() { return t->scenes().activeScene().name; }
    int LightsOn() {
        int n = 0;
        // enabled() adds 1 or 0, so the sum is the number of lit lamps, 0 to 3.
        for (auto* l : lights) n += l->enabled();
        return n;
    }
    bool Talking() { return IN_STATE(player, CONVERSATION); }

    // Reads the conversation through to its end, one press a third of a second.
    void FinishConversation() {
        // Stops after 200 presses, so a conversation that will not end fails in the assertion
        // below and does not hang the run.
        for (int i = 0; Talking() && i < 200; ++i) {
            t->actions().Press("GInteract");
            t.Seconds(1.0 / 3);
        }
        ASSERT_FALSE(Talking());
    }

    void Face(glm::vec3 at, glm::vec3 target) { player_pose::Face(*player, at, target, 1.2f); }
    // Stands before something and presses the interact action at it.
    void Use(glm::vec3 from, glm::vec3 target) {
        Face(from, target);
        // A frame passes between the turn and the press, so the target in view is up to date when
        // the press is handled.
        t.Frames(1);
        t->actions().Press("GInteract");
        t.Frames(2);
    }

    // Plays from the first frame to the moment the mother-clown starts the chase: she asks, she
    // is handed a Bonkeroo bowl, she eats, she has her fit, the lights flicker out and back.
    void PlayToTheChase() {
        t.Frames(FramesFor(HouseTwoLevelController::kFirstDialogueDelay));
        ASSERT_NO_FATAL_FAILURE(FinishConversation());
        std::string error;
        auto bowl = t->assets().Get<engine::TemplateAsset>("CompletedBonkerooBowl", error);
        ASSERT_TRUE(bowl) << error;
        auto* item = t->scenes().InstantiateTemplate(*bowl)->GetComponent<IInventoryItem>();
        ASSERT_TRUE(player->inventory->Add(item, false));
        // A newly added item is the last in the inventory, so its index is the count less one. The
        // cereal box carried in stays before it.
        player->inventory->EquipItem(player->inventory->Count() - 1, true);
        glm::vec3 m = mother->transform()->position();
        Use(m + mother->transform()->forward() * 0.9f, m + glm::vec3(0, 0.8f, 0));
        ASSERT_STATE(mother, EATING_BONKEROO);
        Face({0, 0, -3.5f}, m);  // back in the hall, out of reach of what takes her place
        // The meal's length is not spelled out here. Frames run until she speaks, for 15 seconds
        // at most.
        for (int i = 0; !Talking() && i < FramesFor(15); ++i) t.Frames(1);
        ASSERT_TRUE(Talking()) << "her fit begins with words";
        ASSERT_NO_FATAL_FAILURE(FinishConversation());
        ASSERT_STATE(mother, SEIZURE);
        // The flicker takes 8 to 8.6 seconds, so 9 leaves a little room.
        for (int i = 0; !clown->gameObject()->activeSelf() && i < FramesFor(9); ++i) t.Frames(1);
        ASSERT_TRUE(clown->gameObject()->activeSelf());
        t.Seconds(HouseTwoLevelController::kBlackout + HouseTwoLevelController::kChaseDelay);
        ASSERT_STATE(clown, CHASING);
    }
};

TEST_F(HouseTwo, ComesHomeWithTheCerealQuietlyAndMotherAsksForABowlAfterOneAndAHalfSeconds) {
    Inventory& inv = *player->inventory;
    // An assertion that ends the test, because the next line reads the equipped item through a
    // pointer.
    ASSERT_EQ(inv.Count(), 1);
    EXPECT_EQ(inv.GetEquippedItem()->GetInventoryItemType(), InventoryItemType::CEREAL_BOX);
    EXPECT_FALSE(inv.grabSfx->isPlaying()) << "no pick-up sound for what was carried in";
    EXPECT_FALSE(clown->gameObject()->activeSelf());
    EXPECT_EQ(LightsOn(), 3);
    EXPECT_TRUE(door->isLocked);
    EXPECT_FALSE(level->CanEnterNextLevel());
    EXPECT_EQ(level->GetNextPlayerSittingState(), PlayerStates::PlayerFSMStateType::TV);
    EXPECT_EQ(GameController::instance->currentLevelController(), level);

    // One frame short of the delay nothing may have happened yet; the single frame that follows
    // must bring both the talk and her new state.
    t.Frames(FramesFor(HouseTwoLevelController::kFirstDialogueDelay) - 1);
    EXPECT_FALSE(Talking());
    EXPECT_STATE(mother, SITTING);
    t.Frames(1);
    EXPECT_TRUE(Talking());
    EXPECT_STATE(mother, AWAITING_CEREAL);
    ASSERT_NO_FATAL_FAILURE(FinishConversation());
    // The text looked for means "give mum cereal"; only part of the prompt has to match.
    EXPECT_NE(mother->interactableHandler->GetInteractionPrompt().Prompt().find("给妈妈麦片"), std::string::npos);
}

TEST_F(HouseTwo, TheFlickerClicksEverySwitchEndsLitThenTheBlackoutSwapsMotherForTheClown) {
    t.Frames(FramesFor(HouseTwoLevelController::kFirstDialogueDelay));
    ASSERT_NO_FATAL_FAILURE(FinishConversation());
    // The meal's end hands over to the fit; the words come two seconds later.
    level->StartMotherConvulsing();
    t.Frames(FramesFor(HouseTwoLevelController::kConvulsingDelay));
    ASSERT_TRUE(Talking());
    ASSERT_NO_FATAL_FAILURE(FinishConversation());
    ASSERT_STATE(mother, SEIZURE);

    int switches = 0, lastOn = 0, frames = 0;
    int last = LightsOn();
    // The mother being switched off marks the blackout. The lamps are read after every frame, so a
    // phase of a single frame is still counted, and the ten second limit ends the loop if the swap
    // never comes.
    while (mother->gameObject()->activeSelf() && frames < FramesFor(10)) {
        t.Frames(1);
        ++frames;
        int now = LightsOn();
        // The three lamps have to change together; a count of 1 or 2 would mean that one was left
        // out.
        EXPECT_TRUE(now == 0 || now == 3);
        if (now != last) ++switches, lastOn = now;
        last = now;
    }
    double seconds = frames / static_cast<double>(kFps);
    EXPECT_GE(seconds, 8.0);
    // The flicker stops at the first phase that ends after 8 seconds, so it may run over by up to
    // 0.6, with two frames allowed for rounding.
    EXPECT_LT(seconds, 8.6 + 2.0 / kFps);
    // 8.0 / 0.3 is about 26.7, so at least 27 changes are needed.
    EXPECT_GE(switches, 8.0 / 0.3) << "many off and on phases";
    EXPECT_EQ(LightsOn(), 0) << "the blackout follows the last switch on in the same frame";
    EXPECT_FALSE(mother->gameObject()->activeSelf());
    EXPECT_TRUE(clown->gameObject()->activeSelf());
    EXPECT_STATE(clown, STARING);
    EXPECT_TRUE(lightSwitch->isPlaying());

    t.Frames(FramesFor(HouseTwoLevelController::kBlackout) - 1);
    EXPECT_EQ(LightsOn(), 0);
    t.Frames(1);
    EXPECT_EQ(LightsOn(), 3);
    t.Frames(FramesFor(HouseTwoLevelController::kChaseDelay) - 1);
    EXPECT_STATE(clown, STARING);
    t.Frames(1);
    EXPECT_STATE(clown, CHASING);
}

TEST_F(HouseTwo, BeatingTheClownWithThePanOpensTheFrontDoorToTheNextLevel) {
    ASSERT_NO_FATAL_FAILURE(PlayToTheChase());
    ASSERT_FALSE(HasFailure());

    // Before the kill the door only rattles.
    glm::vec3 d = door->transform()->position();
    Use({d.x, 0, d.z + 0.8f}, d);
    // The sound is played from a temporary object that is then destroyed, so the log is the
    // lasting sign that the door rattled.
    EXPECT_TRUE(log.Contains("Playing sound from temporary object before destroying LockedSfx"));
    EXPECT_FALSE(GameController::instance->isLoading());
    EXPECT_EQ(Scene(), "House_2");

    auto* pan = t.Must("Pan")->GetComponent<Weapon>();
    ASSERT_TRUE(player->inventory->Add(pan, false));
    player->inventory->EquipItem(player->inventory->Count() - 1, true);
    clown->killsYouUponTouch = false;  // it may catch up while being beaten
    Hittable& hp = *clown->hittable;
    // The clown is chasing and moves between swings, so the player is placed anew for each one.
    // Six swings are the limit, and the loop ends early once the kill is known.
    for (int swing = 0; swing < 6 && !level->MotherKilled(); ++swing) {
        glm::vec3 c = clown->transform()->position();
        // The level direction from the clown to the player, with length 1. With the clown at z 2
        // and the player at z 5 it is {0, 0, 1}, which puts the player at z 3.2. It needs the two
        // to stand apart, since a zero vector cannot be normalised.
        glm::vec3 away = glm::normalize(glm::vec3(player->transform()->position().x - c.x, 0,
                                                  player->transform()->position().z - c.z));
        Face(c + away * 1.2f, c + glm::vec3(0, 0.9f, 0));
        t.Frames(1);
        t->actions().Press("Attack");
        t.Seconds(0.6);
    }
    ASSERT_TRUE(level->MotherKilled()) << "hit points left " << hp.CurrentHitPoints();
    EXPECT_STATE(clown, DEATH);
    EXPECT_FALSE(clown->GetComponent<engine::NavMeshAgent>()->enabled());
    EXPECT_FALSE(door->isLocked);
    EXPECT_TRUE(level->CanEnterNextLevel());
    EXPECT_EQ(hp.OnHitPointsDepleted.Count(), 0u) << "the level let go of the clown's hit points";

    Use({d.x, 0, d.z + 0.8f}, d);
    EXPECT_TRUE(GameController::instance->isLoading());
    // Long enough for the fade and the load, which do not finish in the frame that starts them.
    t.Seconds(4);
    EXPECT_EQ(Scene(), "Outside_3");
}

TEST_F(HouseTwo, AClownBeatenInTheDarkStillOpensTheDoorAndIsNotRaisedToChase) {
    t.Frames(FramesFor(HouseTwoLevelController::kFirstDialogueDelay));
    ASSERT_NO_FATAL_FAILURE(FinishConversation());
    level->StartMotherConvulsing();
    t.Frames(FramesFor(HouseTwoLevelController::kConvulsingDelay));
    ASSERT_NO_FATAL_FAILURE(FinishConversation());
    for (int i = 0; !clown->gameObject()->activeSelf() && i < FramesFor(9); ++i) t.Frames(1);
    ASSERT_TRUE(clown->gameObject()->activeSelf());
    ASSERT_EQ(LightsOn(), 0);

    auto* pan = t.Must("Pan")->GetComponent<Weapon>();
    ASSERT_TRUE(player->inventory->Add(pan, false));
    player->inventory->EquipItem(player->inventory->Count() - 1, true);
    glm::vec3 c = clown->transform()->position();
    // The clown only stares for now, so one placement in front of it serves for all three swings.
    Face(c + clown->transform()->forward() * 1.2f, c + glm::vec3(0, 0.9f, 0));
    for (int swing = 0; swing < 3; ++swing) {
        t->actions().Press("Attack");
        t.Seconds(0.6);
    }
    // The three swings take 1.8 seconds. If the lights were back by now, this test would no longer
    // cover a death during the blackout.
    ASSERT_EQ(LightsOn(), 0) << "still dark";
    EXPECT_TRUE(level->MotherKilled());
    EXPECT_FALSE(door->isLocked);
    // The full wait is counted again from here, so the moment when the chase would have started is
    // certainly past.
    t.Seconds(HouseTwoLevelController::kBlackout + HouseTwoLevelController::kChaseDelay);
    EXPECT_EQ(LightsOn(), 3);
    EXPECT_STATE(clown, DEATH);
    EXPECT_FALSE(clown->GetComponent<engine::NavMeshAgent>()->enabled());
}

TEST_F(HouseTwo, StandingWhereTheClownAppearsIsDeathInTheDarkAndTheLightsStayOut) {
    t.Frames(FramesFor(HouseTwoLevelController::kFirstDialogueDelay));
    ASSERT_NO_FATAL_FAILURE(FinishConversation());
    level->StartMotherConvulsing();
    t.Frames(FramesFor(HouseTwoLevelController::kConvulsingDelay));
    ASSERT_NO_FATAL_FAILURE(FinishConversation());
    glm::vec3 c = clown->transform()->position();
    // The target is set off from the player's own place, because looking at the point one stands
    // on gives no direction.
    Face(c, c + glm::vec3(0, 1, 1));
    for (int i = 0; !player->isDead && i < FramesFor(9); ++i) t.Frames(1);
    ASSERT_TRUE(player->isDead);
    EXPECT_EQ(LightsOn(), 0);
    t.Seconds(HouseTwoLevelController::kBlackout + HouseTwoLevelController::kChaseDelay);
    EXPECT_EQ(LightsOn(), 0) << "the blackout's end does not light the room again";
    // The restart may still be fading or may have finished by this time, and both are accepted.
    EXPECT_TRUE(GameController::instance->isLoading() || Scene() == "Restart");
}

TEST_F(HouseTwo, CaughtByTheClownTheLightsGoOutSilentlyTheHornSoundsAndTheRestartScreenLoads) {
    ASSERT_NO_FATAL_FAILURE(PlayToTheChase());
    ASSERT_FALSE(HasFailure());
    t.Seconds(0.5);  // the switch's click is long over
    ASSERT_FALSE(lightSwitch->isPlaying());
    // The object is remembered before the death so that the later search can prove it is the same
    // one and not a replacement.
    engine::GameObject* tvObject = t->Find("TV");

    for (int i = 0; !player->isDead && i < FramesFor(30); ++i) t.Frames(1);
    ASSERT_TRUE(player->isDead);
    EXPECT_EQ(LightsOn(), 0);
    EXPECT_FALSE(lightSwitch->isPlaying()) << "darkness without a click";
    t.Frames(1);
    EXPECT_EQ(t->Find("TV"), tvObject) << "the set stays, only its behaviour goes";
    EXPECT_EQ(tvObject->GetComponent<TV>(), nullptr);

    // One frame has already passed since the death and one more follows, so 1 + (N - 2) + 1 = N:
    // the horn must sound exactly on frame N of its delay.
    t.Frames(FramesFor(HouseTwoLevelController::kHornDelay) - 2);
    EXPECT_FALSE(horn->isPlaying());
    t.Frames(1);
    ASSERT_TRUE(horn->isPlaying());
    // The wait is taken from the clip's own length, so another horn sound would not upset the
    // frame count below.
    const double wait = horn->clip->length + HouseTwoLevelController::kRestartAfterHorn;
    t.Frames(FramesFor(wait) - 1);
    EXPECT_FALSE(GameController::instance->isLoading());
    t.Frames(1);
    EXPECT_TRUE(GameController::instance->isLoading());
    t.Seconds(4);
    EXPECT_EQ(Scene(), "Restart");
}

}  // namespace
