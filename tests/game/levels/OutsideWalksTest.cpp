/*
 * Runs the three outdoor walks from their real scenes and checks what the player carries, who
 * chases him and how each walk can end. Load returns before a frame has run, which leaves a gap
 * where a test can change the level's fields before its script reads them; the first frame then
 * starts the level. Story events are mostly raised straight on the triggers, so no walking is
 * needed. Chasing clowns can kill the player and so change the scene, which is why tests that wait
 * or measure remove them first.
 */
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/Clown.h"
#include "game/characters/MotherClown.h"
#include "game/core/GameController.h"
#include "game/levels/OutsideAudioController.h"
#include "game/levels/OutsideOneLevelController.h"
#include "game/levels/OutsideThreeLevelController.h"
#include "game/levels/OutsideTwoLevelController.h"
#include "game/player/Inventory.h"
#include "game/player/PlayerInteractor.h"
#include "game/world/Door.h"
#include "game/world/PlayerTrigger.h"
#include "tests/engine/TestRuntime.h"
#include "tests/game/StateChecks.h"

namespace {
// The real outdoor scenes, loaded straight in; the level script starts on the first frame.
class OutsideWalks : public ::testing::Test {
protected:
    TestRuntime t{TestRuntime::GameAssets()};
    engine::LogCapture log;

    template <class Level>
    Level* Load(const char* scene) {
        // Failures here are recorded without stopping the test, and a missing level comes back as
        // null.
        EXPECT_TRUE(t->scenes().LoadSceneNow(scene));
        Level* level = t->FindObjectOfType<Level>();
        EXPECT_NE(level, nullptr);
        return level;
    }
    IInventoryItem* Equipped(Player* player) { return player->inventory->GetEquippedItem(); }
    int Count(const std::string& name) {
        int n = 0;
        // Destroyed objects stay listed until they are cleared away, so those already marked are
        // left out of the count.
        for (auto* go : t->Objects()) n += go->name() == name && !go->markedForDestroy();
        return n;
    }
    std::vector<MotherClown*> Clowns() { return t->FindObjectsOfType<MotherClown>(); }
    std::string Scene() { return t->scenes().activeScene().name; }
    bool Logged(const std::string& text) { return log.Contains(text); }
};

TEST_F(OutsideWalks, EachWalkHandsOverWhatThePlayerCarriesQuietly) {
    struct Case {
        const char* scene;
        InventoryItemType item;
    };
    for (Case c : {Case{"Outside_1", InventoryItemType::CASH}, Case{"Outside_2", InventoryItemType::CEREAL_BOX},
                   Case{"Outside_3", InventoryItemType::WEAPON}}) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(t->scenes().LoadSceneNow(c.scene));
        t.Frames(2);
        Player* player = t->FindObjectOfType<Player>();
        ASSERT_NE(player, nullptr);
        ASSERT_EQ(player->inventory->Count(), 1);
        ASSERT_NE(Equipped(player), nullptr);
        EXPECT_EQ(Equipped(player)->GetInventoryItemType(), c.item);
        // A played grab sound would leave an object of this name in the scene.
        EXPECT_EQ(Count("TempAudio_grab"), 0) << "handed over without the grab sound";
        LevelController* level = GameController::instance->currentLevelController();
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(level->CanEnterNextLevel());
    }
}

TEST_F(OutsideWalks, FirstWalkMoneyIsTheOneTheRegisterTakes) {
    Load<OutsideOneLevelController>("Outside_1");
    t.Frames(1);
    Player* player = t->FindObjectOfType<Player>();
    EXPECT_TRUE(player->inventory->HasItemInInventory("Dollar"));
}

TEST_F(OutsideWalks, SecondWalkClownRunsOnceAndTheVoicePlaysOnce) {
    auto* level = Load<OutsideTwoLevelController>("Outside_2");
    t.Frames(1);
    Clown* clown = level->clown.get();
    ASSERT_NE(clown, nullptr);
    EXPECT_FALSE(clown->gameObject()->activeSelf()) << "hidden until the trigger";

    level->triggerSfxClownVoice->OnTriggerInvoked.Raise();
    EXPECT_TRUE(level->sfxClownVoice->isPlaying());
    // Silenced by hand, so that a second playback could be told from the first one still running.
    level->sfxClownVoice->Stop();
    level->triggerSfxClownVoice->OnTriggerInvoked.Raise();
    EXPECT_FALSE(level->sfxClownVoice->isPlaying()) << "the voice handler let go after the first time";

    level->triggerGoofyRun->OnTriggerInvoked.Raise();
    EXPECT_TRUE(clown->gameObject()->activeSelf());
    glm::vec3 start = clown->spawnPositionGoofyRun->position();
    t.Frames(30);
    // Thirty frames are half a second, so the clown has to average more than 6 units a second.
    EXPECT_GT(glm::distance(clown->transform()->position(), start), 3.0f) << "dashing along";
    // Counted from after those thirty frames, so the wait ends half a second beyond the run.
    t.Seconds(Clown::kRunSeconds);
    EXPECT_FALSE(clown->gameObject()->activeSelf()) << "gone at the end of its run";
    // The clown is hidden again by now, so a handler still listening would show it once more.
    level->triggerGoofyRun->OnTriggerInvoked.Raise();
    t.Frames(2);
    EXPECT_FALSE(clown->gameObject()->activeSelf()) << "the scare happens once";
}

TEST_F(OutsideWalks, ThirdWalkOpensWithTwentyChasersAroundOneCentreAndMusicHalfASecondIn) {
    auto* level = Load<OutsideThreeLevelController>("Outside_3");
    t.Frames(1);
    auto clowns = Clowns();
    ASSERT_EQ(clowns.size(), 20u);
    // Counts the crowd against both possible centres, since either may have been picked.
    int nearCentre[2] = {0, 0};
    for (MotherClown* clown : clowns) {
        EXPECT_STATE(clown, CHASING);
        float speed = clown->pathController->Agent()->speed;
        EXPECT_GE(speed, 1.0f);
        EXPECT_LE(speed, 5.0f);
        for (int i = 0; i < 2; ++i) {
            glm::vec3 centre = level->possibleSpawnPositions[static_cast<size_t>(i)]->position();
            glm::vec3 at = clown->transform()->position();
            // Height is ignored. The extra 0.2 covers the frame the clowns may already have run:
            // at the top speed of 5 that is about 0.08.
            nearCentre[i] += glm::distance(glm::vec2(at.x, at.z), glm::vec2(centre.x, centre.z)) <= level->spawnRadius + 0.2f;
        }
    }
    // A crowd split between the two centres, say 12 and 8, fails, because one of them has to
    // account for all twenty.
    EXPECT_TRUE(nearCentre[0] == 20 || nearCentre[1] == 20) << nearCentre[0] << " / " << nearCentre[1];
    EXPECT_EQ(level->lights.size(), t->FindObjectsOfType<engine::Light>().size());

    // With the first frame this makes about 0.42 s, still silent; the next 0.15 s brings it to
    // about 0.57, past the half second.
    t.Seconds(0.4);
    EXPECT_FALSE(level->musicChase->isPlaying());
    t.Seconds(0.15);
    EXPECT_TRUE(level->musicChase->isPlaying());
}

TEST_F(OutsideWalks, ThirdWalkTriggerReleasesTenMoreOnce) {
    auto* level = Load<OutsideThreeLevelController>("Outside_3");
    t.Frames(1);
    level->triggerClownSpawn->OnTriggerInvoked.Raise();
    auto clowns = Clowns();
    ASSERT_EQ(clowns.size(), 30u);
    glm::vec3 centre = level->triggerClownSpawnPosition->position();
    int near = 0;
    for (MotherClown* clown : clowns) {
        glm::vec3 at = clown->transform()->position();
        // No frame has run since the trigger, so the new clowns still stand where they were put
        // and a margin of 0.01 is enough. Those further out belong to the opening twenty.
        if (glm::distance(glm::vec2(at.x, at.z), glm::vec2(centre.x, centre.z)) > level->spawnRadius + 0.01f) continue;
        ++near;
        EXPECT_STATE(clown, CHASING);
        EXPECT_LE(clown->pathController->Agent()->speed, 4.0f);
    }
    EXPECT_EQ(near, 10);
    // A second raise must add nobody: the total stays at 30.
    level->triggerClownSpawn->OnTriggerInvoked.Raise();
    EXPECT_EQ(Clowns().size(), 30u);
}

TEST_F(OutsideWalks, ThirdWalkWithoutSpawnPositionsStartsEmptyAndRadiusZeroStacksTheCrowd) {
    auto* level = Load<OutsideThreeLevelController>("Outside_3");
    // Both fields are changed before the first frame, because that is when the level places its
    // opening crowd.
    level->possibleSpawnPositions.clear();
    level->spawnRadius = 0;
    t.Frames(1);
    EXPECT_TRUE(Logged("No spawn positions available!"));
    EXPECT_TRUE(Clowns().empty());
    level->triggerClownSpawn->OnTriggerInvoked.Raise();
    auto clowns = Clowns();
    ASSERT_EQ(clowns.size(), 10u);
    glm::vec3 centre = level->triggerClownSpawnPosition->position();
    // With a radius of zero there is no scatter left, so all ten must share the centre, height
    // included.
    for (MotherClown* clown : clowns) EXPECT_LT(glm::distance(clown->transform()->position(), centre), 1e-4f);
}

TEST_F(OutsideWalks, ThirdWalkBoardingTheBusLoadsTheRide) {
    auto* level = Load<OutsideThreeLevelController>("Outside_3");
    t.Frames(1);
    level->bus->OnPlayerEnteredBus.Raise();
    EXPECT_TRUE(Logged("Player entered bus"));
    // Leaves time for the change of scene, which does not happen within the raise itself.
    t.Seconds(3);
    EXPECT_EQ(Scene(), "Bus");
}

// A clown kills on touch: close by, from any side, however the player stands; a step further is safe.
TEST_F(OutsideWalks, AClownsDeadlyTouchReachesAsFarFromEverySide) {
    struct Case {
        float yaw;       // the player's heading, degrees
        float bearing;   // where the clown stands, degrees from the player's heading
        float distance;  // centre to centre
        bool kills;
    };
    std::string error;
    auto clownTemplate = t->assets().Get<engine::TemplateAsset>("MotherClown", error);
    ASSERT_TRUE(clownTemplate) << error;
    // The same two distances are tried straight ahead, to the side and with the player turned by
    // 45 degrees. A reach shaped like a box fixed to the world's axes or to the player would
    // stretch further towards its corners and fail one of the 0.9 cases.
    for (Case c : {Case{0, 0, 0.65f, true}, Case{45, 0, 0.65f, true}, Case{0, 90, 0.65f, true},
                   Case{0, 0, 0.9f, false}, Case{45, 0, 0.9f, false}, Case{0, 90, 0.9f, false},
                   Case{30, 135, 0.9f, false}}) {
        SCOPED_TRACE(::testing::Message() << "yaw " << c.yaw << " bearing " << c.bearing << " at " << c.distance);
        // A killed player cannot be used again, so each case loads the scene anew.
        auto* level = Load<OutsideThreeLevelController>("Outside_3");
        t.Frames(1);
        // The opening chasers could kill the player too; with them gone, the result depends on the
        // one clown placed below. The frame that follows lets the removal finish.
        for (MotherClown* clown : Clowns()) t->Destroy(clown->gameObject());
        t.Frames(1);
        Player* player = level->player.get();
        player->transform()->setEulerAngles({0, c.yaw, 0});
        float towards = glm::radians(c.yaw + c.bearing);
        // Yaw 0 looks along +z, so sine gives x and cosine gives z. For yaw 30 and bearing 135 the
        // angle is 165 degrees, and 0.9 away means an offset of about (0.23, 0, -0.87).
        glm::vec3 at = player->transform()->position() + c.distance * glm::vec3(std::sin(towards), 0, std::cos(towards));
        t->Instantiate(*clownTemplate, at, glm::quat(1, 0, 0, 0));
        t.Frames(3);
        EXPECT_EQ(player->isDead, c.kills);
    }
}

// The last walk ends at the bus or in death: the home door behind the player stays shut.
TEST_F(OutsideWalks, ThirdWalkHomeDoorIsLockedAndLeadsNowhere) {
    auto* level = Load<OutsideThreeLevelController>("Outside_3");
    t.Frames(1);
    // A clown reaching the player during the three seconds below would load the restart scene and
    // spoil the check.
    for (MotherClown* clown : Clowns()) t->Destroy(clown->gameObject());
    auto* door = t->Find("Home Door")->GetComponent<Door>();
    ASSERT_NE(door, nullptr);
    Player* player = level->player.get();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The event is raised just when the door accepts the interaction, so a refusal goes no
        // further. Trying twice shows that the first attempt does not unlock it.
        if (door->Interaction(player->gameObject())) player->playerInteractor->OnInteractionOccurred.Raise(door);
        t.Frames(1);
    }
    EXPECT_TRUE(door->isLocked);
    t.Seconds(3);
    EXPECT_EQ(Scene(), "Outside_3");
    EXPECT_FALSE(GameController::instance->isLoading());
    EXPECT_FALSE(Logged("Player attempted to use door"));
}

TEST_F(OutsideWalks, ThirdWalkDeathPutsTheLightsOutSoundsTheHornAndRestarts) {
    auto* level = Load<OutsideThreeLevelController>("Outside_3");
    t.Frames(1);
    for (MotherClown* clown : Clowns()) t->Destroy(clown->gameObject());
    t.Frames(1);
    Player* player = level->player.get();
    player->fsm.SetCurrentState(PlayerStates::PlayerFSMStateType::DEAD);
    // No frame runs between the death and this check, so the lights must go out within the state
    // change itself.
    for (auto* light : t->FindObjectsOfType<engine::Light>()) EXPECT_FALSE(light->enabled()) << light->name();

    // The horn is due one second after death: silent at 0.95 s, sounding at 1.05 s.
    t.Seconds(0.95);
    EXPECT_FALSE(level->sfxHorn->isPlaying());
    t.Seconds(0.1);
    EXPECT_TRUE(level->sfxHorn->isPlaying());
    const double horn = level->sfxHorn->clip->length;
    // Brings the clock to 1.9 s plus the clip, with nothing loading yet. At 2.05 s plus the clip
    // the load must have begun, so it follows about one second after the horn ends.
    t.Seconds(horn + 0.85);
    EXPECT_EQ(Scene(), "Outside_3");
    EXPECT_FALSE(GameController::instance->isLoading());
    t.Seconds(0.15);
    EXPECT_TRUE(GameController::instance->isLoading()) << "the restart screen is on its way";
    t.Seconds(3);
    EXPECT_EQ(Scene(), "Restart");
}
TEST_F(OutsideWalks, CricketsChirpAfterRandomPausesUntilStopped) {
    Load<OutsideOneLevelController>("Outside_1");
    auto* crickets = t->FindObjectOfType<OutsideAudioController>();
    ASSERT_NE(crickets, nullptr);
    engine::AudioSource* sfx = crickets->cricketsSfx.get();
    const double length = sfx->clip->length;
    ASSERT_GT(length, 0);
    // Start times of each chirp, seen frame by frame: a chirp begins when the sound starts
    // playing or its position jumps back to the start.
    std::vector<double> starts;
    bool wasPlaying = false;
    float lastTime = 0;
    auto watch = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / t.dt()); ++i) {
            t.Frames(1);
            // The second condition catches a chirp that restarts between two frames, when no
            // silent frame is seen in between.
            if (sfx->isPlaying() && (!wasPlaying || sfx->time() < lastTime)) starts.push_back(t->time.time);
            wasPlaying = sfx->isPlaying();
            lastTime = sfx->time();
        }
    };
    // Long enough for eight chirps even if every pause is the longest one. The lambda keeps its
    // state outside, so the later call adds to the same list.
    ASSERT_NO_FATAL_FAILURE(watch(8 * (length + OutsideAudioController::kMaxPause)));
    ASSERT_GE(starts.size(), 8u);
    EXPECT_LE(starts[0], 2 * t.dt()) << "the first chirp comes with the first frame";
    double shortest = 1e9, longest = 0;
    for (size_t i = 1; i < starts.size(); ++i) {
        double gap = starts[i] - starts[i - 1];
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
        // A gap runs from start to start, so it holds one whole clip and one pause. Starts are
        // seen only at frame ends, hence two frames of slack on both sides.
        EXPECT_GE(gap, length + OutsideAudioController::kMinPause - 2 * t.dt());
        EXPECT_LE(gap, length + OutsideAudioController::kMaxPause + 2 * t.dt());
    }
    EXPECT_GT(longest - shortest, 0.5) << "the pauses vary";
    crickets->StopCricketsSfx();
    size_t before = starts.size();
    ASSERT_NO_FATAL_FAILURE(watch(2 * (length + OutsideAudioController::kMaxPause)));
    EXPECT_LE(starts.size(), before + 1) << "at most the turn already begun plays";
    EXPECT_FALSE(sfx->isPlaying());
}
}  // namespace
