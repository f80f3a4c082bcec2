/*
 * Plays the bus ride on a clock the tests advance by hand and checks its opening state, its touch
 * controls and the timing of its two waits. The fixture loads the scene, runs one frame and then
 * looks up the level and the player, which the tests share. Time adds up within a test, so each
 * check depends on the steps before it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchStick.h"
#include "game/core/GameController.h"
#include "game/dialogue/DialogueBoxController.h"
#include "game/levels/BusLevelController.h"
#include "game/player/Player.h"
#include "game/world/Bus.h"
#include "tests/engine/TestRuntime.h"
#include "tests/game/StateChecks.h"

// The game's own bus scene on the controlled clock.
class BusLevel : public ::testing::Test {
protected:
    TestRuntime t{TestRuntime::GameAssets()};
    engine::LogCapture log;
    BusLevelController* level = nullptr;
    Player* player = nullptr;

    void SetUp() override {
        ASSERT_TRUE(t->scenes().LoadSceneNow("Bus"));
        t.Frames(1);
        level = t->FindObjectOfType<BusLevelController>();
        player = t->FindObjectOfType<Player>();
        ASSERT_TRUE(level && player);
    }
    std::string Scene() { return t->scenes().activeScene().name; }
};

TEST_F(BusLevel, TheRideStartsFrozenOnAMovingBusWithSkippingOff) {
    EXPECT_STATE(player, FROZEN);
    EXPECT_TRUE(level->bus->isDriving);
    EXPECT_FALSE(DialogueBoxController::instance->allowSkip);
    EXPECT_TRUE(level->CanEnterNextLevel());
}

// The ride is not the player's to steer; only pausing it is.
TEST_F(BusLevel, OnlyThePauseButtonOfTheTouchControlsStaysOnScreenAllRide) {
    // The two entries are steps, not moments to jump to: the controls are checked at the start and
    // again five seconds later.
    for (double at : {0.0, 5.0}) {
        SCOPED_TRACE(at);
        t.Seconds(at);
        int shown = 0;
        for (auto* button : t->FindObjectsOfType<engine::TouchButton>()) {
            EXPECT_EQ(button->control, "Pause");
            ++shown;
        }
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(t->FindObjectsOfType<engine::TouchStick>().empty());
    }
}

// Only unpaused time counts. The driver speaks between 2 and 4.1 seconds, and the credits start
// loading between 4.1 + 3.8 = 7.9 and 8.2. The two pauses of 10 seconds would overrun both waits
// if they were counted.
TEST_F(BusLevel, PausingHoldsBothWaitsAndTheCreditsCutTheDriverShort) {
    t.Seconds(2);
    t->time.timeScale = 0;
    t.Seconds(10);
    EXPECT_STATE(player, FROZEN) << "paused: the driver waits";
    t->time.timeScale = 1;
    t.Seconds(2.1);
    EXPECT_STATE(player, CONVERSATION);
    t->time.timeScale = 0;
    t.Seconds(10);
    EXPECT_EQ(Scene(), "Bus") << "paused: the credits wait";
    EXPECT_FALSE(GameController::instance->isLoading());
    t->time.timeScale = 1;
    t.Seconds(3.8);
    EXPECT_FALSE(GameController::instance->isLoading()) << "not yet eight seconds of game time";
    t.Seconds(0.3);
    EXPECT_TRUE(GameController::instance->isLoading());
    EXPECT_STATE(player, CONVERSATION) << "the line is still up under the fade";
    t.Seconds(1.5);
    EXPECT_FALSE(log.Contains("Skipping dialogue line"));
    EXPECT_EQ(Scene(), "Credits") << "the driver's line had not been let go";
}
