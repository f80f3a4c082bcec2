#pragma once
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/GameController.h"
#include "game/core/LevelController.h"
#include "tests/engine/TestRuntime.h"

// The level script of the fixture levels: says yes or no to the exit door.
class FixtureLevel : public LevelController {
public:
    bool canEnter = true;
    bool CanEnterNextLevel() override { return canEnter; }
    PlayerStates::PlayerFSMStateType GetNextPlayerSittingState() override { return PlayerStates::PlayerFSMStateType::TV; }
    void Fields(engine::FieldVisitor& v) override { v.Field("canEnter", canEnter); }
};

// The game's own controllers over small fixture scenes: Boot, MainMenu, House_1..C, Credits,
// Restart, Broken (a faulty file) and Plain (no controllers at all).
class GameFixture : public ::testing::Test {
protected:
    static std::filesystem::path Assets() { return std::filesystem::path(BONKEROO_TEST_DIR) / "fixtures/game"; }

    std::unique_ptr<TestRuntime> t = std::make_unique<TestRuntime>(Assets());
    engine::LogCapture log;

    void Start(const std::string& scene) {
        ASSERT_TRUE((*t)->scenes().LoadSceneNow(scene));
        t->Frames(1);
    }
    GameController& gc() { return *GameController::instance; }
    std::string Scene() { return (*t)->scenes().activeScene().name; }
    std::string Saved() { return (*t)->store().GetString("LEVEL", "<none>"); }
    // A fade-covered load: one second of cover, the load, one second of uncover.
    void Settle() { t->Seconds(2.2); }
};
