#pragma once
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/Mother.h"
#include "game/characters/MotherClown.h"
#include "game/player/Player.h"
#include "game/player/PlayerMovement.h"
#include "tests/engine/TestRuntime.h"
#include "tests/game/PlayerPose.h"

// The character test room: a wall to hide behind across the middle (x -2..2 at z 0), the mother
// seated at (4.5, 0, -2) facing -x, a mother-clown standing at (0, 0, 3) facing the player at
// (0, 0, -3), the pan on the floor at (-2, 0, -4) and a doorway in the north wall.
class CharacterFixture : public ::testing::Test {
protected:
    static std::filesystem::path Assets() { return std::filesystem::path(BONKEROO_TEST_DIR) / "fixtures/characters"; }

    int fps = 60;
    std::unique_ptr<TestRuntime> t;
    engine::LogCapture log;
    Player* player = nullptr;
    Mother* mother = nullptr;
    MotherClown* clown = nullptr;

    void Load(int framesPerSecond = 60) {
        fps = framesPerSecond;
        t.reset();
        t = std::make_unique<TestRuntime>(Assets(), fps);
        ASSERT_TRUE((*t)->scenes().LoadSceneNow("Characters"));
        player = (*t)->FindObjectOfType<Player>();
        mother = (*t)->FindObjectOfType<Mother>();
        clown = (*t)->FindObjectOfType<MotherClown>();
        ASSERT_TRUE(player && mother && clown);
        t->Frames(1);
    }
    engine::Runtime& rt() { return t->rt(); }

    // Whole frames until a wait of `seconds` begun at a frame boundary is over.
    int FramesFor(double seconds) const { return static_cast<int>(std::ceil(seconds * fps - 1e-6)); }

    const engine::TemplateAsset& Template(const std::string& name) {
        std::string error;
        auto tmpl = rt().assets().Get<engine::TemplateAsset>(name, error);
        EXPECT_TRUE(tmpl) << error;
        held_.push_back(tmpl);
        return *tmpl;
    }
    engine::GameObject* Spawn(const std::string& name, glm::vec3 at = glm::vec3(0)) {
        return rt().Instantiate(Template(name), at, glm::quat(1, 0, 0, 0));
    }

    // Puts the player at `at` looking along yaw (degrees about up, 0 is +z) and pitch (down).
    void PlacePlayer(glm::vec3 at, float yaw, float pitch = 0) { player_pose::Place(*player, at, {yaw, pitch}); }
    // Turns the player's eye onto a point.
    void LookAt(glm::vec3 target) { player_pose::LookAt(*player, target); }

private:
    std::vector<std::shared_ptr<const engine::TemplateAsset>> held_;
};

// The same fixture at 30 and 60 frames a second.
class CharacterFpsFixture : public CharacterFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { Load(GetParam()); }
};
