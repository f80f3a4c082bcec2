/*
 * Plays the Mart_1 scene on a stepped clock and checks its story in order: arrival with money, the
 * blackout, the cereal, payment, the open door. The fixture loads the scene and keeps its level
 * controller; the helpers set the player's position and let frames run so the trigger fires.
 * WalkIntoTheTrigger notes the start time that At counts from, so it has to come first. Expected
 * moments are sums of fixed waits and clip lengths, so a sound of another length moves them too.
 * Door, register and inventory are called directly.
 */
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Fields.h"
#include "game/levels/MartOneLevelController.h"
#include "game/player/Inventory.h"
#include "game/world/CerealIngredient.h"
#include "tests/engine/TestRuntime.h"
#include "tests/game/StateChecks.h"

namespace {

// The real mart scene on the controlled clock.
class Mart : public ::testing::Test {
protected:
    TestRuntime t{TestRuntime::GameAssets()};
    engine::LogCapture log;
    MartOneLevelController* level = nullptr;

    void SetUp() override {
        ASSERT_TRUE(t->scenes().LoadSceneNow("Mart_1"));
        t.Frames(1);
        level = t->FindObjectOfType<MartOneLevelController>();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->player && level->register_ && level->door && level->triggerLightOff);
    }

    Player& player() { return *level->player; }
    Inventory& inventory() { return *level->player->inventory; }
    void StandAt(const char* object) {
        glm::vec3 at = t->Find(object)->transform()->position();
        player().transform()->setPosition({at.x, 0.1f, at.z});
        t.Frames(3);
    }
    double blackoutStart = 0;
    // Steps until the lights burst, and notes the time.
    void WalkIntoTheTrigger() {
        glm::vec3 at = t.Must("Light Off Trigger")->transform()->position();
        player().transform()->setPosition({at.x, 0.1f, at.z});
        // Gives up after ten frames and notes the time even if no burst was heard; the second walk
        // of the one-blackout test comes through here expecting nothing to start.
        for (int i = 0; i < 10 && !level->sfxLightBurst->isPlaying(); ++i) t.Frames(1);
        blackoutStart = t->time.time;
    }
    // Runs to that many seconds after the lights burst.
    void At(double seconds) {
        while (t->time.time < blackoutStart + seconds - 1e-9) t.Frames(1);
    }
    void WalkBackToTheDoor() { StandAt("PlayerRig"); }
    // The blackout's length from the trigger: the waits plus the clips it waits on.
    double BlackoutLength() {
        auto len = [](auto& sfx) { return static_cast<double>(sfx->clip->length); };
        // The fixed parts add up to 8.7 s, on top of the three clip lengths. The last two waits, 2
        // and 2.2, put the horn 4.2 s before the end.
        return 1 + len(level->sfxLightBurstAfter) + 2 + 1 + (len(level->sfxScream) - 0.5) +
               (len(level->sfxSlash) + 1) + 2 + 2.2;
    }
    void LiveThroughTheBlackout() {
        WalkIntoTheTrigger();
        At(BlackoutLength() + 0.05);
        // A fatal failure leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        ASSERT_STATE(player(), IDLE);
    }
    CerealIngredient& Cereal() {
        // Passing true includes inactive objects, and the cereal is inactive until the blackout.
        auto* cereal = t->FindObjectOfType<CerealIngredient>(true);
        EXPECT_NE(cereal, nullptr);
        return *cereal;
    }
    bool UseDoor() { return level->door->Interaction(player().gameObject()); }
};

TEST_F(Mart, PlayerArrivesWithOneNoteAndALockedDoor) {
    ASSERT_EQ(inventory().Count(), 1);
    IInventoryItem* note = inventory().GetEquippedItem();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->gameObject()->CompareTag("Dollar"));
    EXPECT_TRUE(level->sfxDing->isPlaying());
    EXPECT_TRUE(level->door->isLocked);
    EXPECT_FALSE(level->register_->interactable);
    EXPECT_FALSE(level->CanEnterNextLevel());
    EXPECT_FALSE(Cereal().gameObject()->activeInHierarchy()) << "the brand cereal is only there after the dark";
}

// The same timeline whether or not the scene lists lights and shelves.
TEST_F(Mart, BlackoutFreezesThePlayerKillsTheWorkerAndBringsTheLightsBack) {
    for (bool emptyLists : {false, true}) {
        SCOPED_TRACE(emptyLists ? "empty lists" : "the scene's lists");
        if (emptyLists) {
            // The first pass has already killed the worker, so the second needs a fresh scene, and
            // the controller found in SetUp went with the old one.
            t->scenes().LoadSceneNow("Mart_1");
            t.Frames(1);
            level = t->FindObjectOfType<MartOneLevelController>();
            // With both lists empty the loops over lights and shelves check nothing; the timeline,
            // ambient light, worker and player are still checked.
            level->lights.clear();
            level->shelves.clear();
        }
        std::vector<engine::Light*> lights;
        for (auto& l : level->lights) lights.push_back(l.get());
        glm::vec4 litAmbient = t->renderSettings().ambientLight;
        double afterSound = level->sfxLightBurstAfter->clip->length;

        WalkIntoTheTrigger();
        EXPECT_TRUE(level->sfxLightBurst->isPlaying());
        for (auto* l : lights) EXPECT_FALSE(l->enabled());
        EXPECT_EQ(t->renderSettings().ambientLight, glm::vec4(0, 0, 0, 1));
        EXPECT_EQ(t->renderSettings().reflectionIntensity, 0);

        double frozen = 1 + afterSound;
        // Each moment is checked 0.05 s before and after, three frames of 1/60 s either way, so a
        // step that comes early fails as well as a late one.
        At(frozen - 0.05);
        EXPECT_STATE(player(), IDLE) << "the player still moves while the after-sound plays";
        At(frozen + 0.05);
        EXPECT_STATE(player(), FROZEN);
        for (auto& s : level->shelves) {
            EXPECT_FALSE(s->isDefaultModel);
            EXPECT_TRUE(s->bonkerooShelfModel->activeSelf());
        }

        // That is 4.5 s of fixed waits plus the three clips.
        double horn = frozen + 2 + 1 + (level->sfxScream->clip->length - 0.5) + (level->sfxSlash->clip->length + 1);
        At(horn - 0.05);
        EXPECT_TRUE(level->martWorker->activeSelf()) << "the worker dies only as the horn sounds";
        At(horn + 0.05);
        EXPECT_TRUE(level->sfxClownHorn->isPlaying());
        EXPECT_FALSE(level->martWorker->activeSelf());
        EXPECT_TRUE(level->martWorkerDead->activeSelf());

        At(BlackoutLength() - 0.05);
        EXPECT_STATE(player(), FROZEN);
        for (auto* l : lights) EXPECT_FALSE(l->enabled());
        At(BlackoutLength() + 0.05);
        EXPECT_STATE(player(), IDLE);
        for (auto* l : lights) EXPECT_TRUE(l->enabled());
        EXPECT_EQ(t->renderSettings().ambientLight, litAmbient);
        EXPECT_EQ(t->renderSettings().reflectionIntensity, 1);
    }
}

TEST_F(Mart, ASecondWalkIntoTheTriggerStartsNoSecondBlackout) {
    // Lets the trigger fire again, so it is the level that has to ignore the second visit.
    level->triggerLightOff->isOneShot = false;
    ASSERT_NO_FATAL_FAILURE(LiveThroughTheBlackout());
    WalkBackToTheDoor();
    WalkIntoTheTrigger();
    // Half a second past the point where a second blackout would have frozen the player, and its
    // lights would still be out.
    t.Seconds(1 + level->sfxLightBurstAfter->clip->length + 0.5);
    EXPECT_STATE(player(), IDLE);
    for (auto& l : level->lights) EXPECT_TRUE(l->enabled());
}

TEST_F(Mart, TheDoorTalksOnlyOnceTheCerealIsTakenAndOpensOnlyAfterPayment) {
    EXPECT_FALSE(UseDoor());
    EXPECT_STATE(player(), IDLE) << "before the dark the door only rattles";
    ASSERT_NO_FATAL_FAILURE(LiveThroughTheBlackout());
    EXPECT_FALSE(UseDoor());
    EXPECT_STATE(player(), IDLE) << "before the cereal the door only rattles";

    ASSERT_TRUE(inventory().Add(&Cereal(), true));
    EXPECT_TRUE(level->register_->interactable);
    EXPECT_FALSE(UseDoor());
    EXPECT_STATE(player(), CONVERSATION) << "the dead worker wants paying";
    // Ends the conversation by hand; otherwise the last check could not tell whether the open door
    // had started a new one.
    player().fsm.SetCurrentState(PlayerStates::PlayerFSMStateType::IDLE);

    level->register_->PlaceMoney();
    EXPECT_FALSE(level->door->isLocked);
    EXPECT_TRUE(level->CanEnterNextLevel());
    EXPECT_FALSE(level->register_->interactable);
    EXPECT_TRUE(UseDoor());
    EXPECT_STATE(player(), IDLE) << "an open door has nothing to say";
}

TEST_F(Mart, TheRegisterTakesMoneyOnlyOnce) {
    ASSERT_NO_FATAL_FAILURE(LiveThroughTheBlackout());
    inventory().Add(&Cereal(), true);
    level->register_->PlaceMoney();
    EXPECT_FALSE(level->register_->Interaction(player().gameObject()));

    // Even were the counter to raise it again, the level no longer listens.
    level->door->Lock();
    level->register_->PlaceMoney();
    EXPECT_TRUE(level->door->isLocked);
    EXPECT_FALSE(level->register_->interactable);
}

TEST_F(Mart, AControllerWiredToNothingSaysSoAndTheSceneGoesOn) {
    auto* bare = t->CreateObject("Bare Mart")->AddComponent<MartOneLevelController>();
    std::vector<std::string> errors;
    engine::CheckRequiredFields(*bare, errors);
    bare->Validate(errors);
    // Both checks append to the same list, so eight is the sum of what the required fields and
    // Validate report.
    EXPECT_EQ(errors.size(), 8u) << ::testing::PrintToString(errors);
    t.Frames(2);
    EXPECT_TRUE(log.Contains("MartOneLevelController: the player arrives without money"));
    EXPECT_FALSE(bare->CanEnterNextLevel());
    EXPECT_EQ(bare->GetNextPlayerSittingState(), PlayerStates::PlayerFSMStateType::FROZEN);
}

}  // namespace
