/*
 * Writes a small asset directory with an animator controller that has one state on an impossible
 * layer, then checks that a template using it cannot be instantiated. The refusal must be a null
 * result together with a log line naming the state and its layer.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/Assets.h"
#include "tests/engine/TestRuntime.h"

TEST(Animators, ControllersWithStatesOnImpossibleLayersAreRefused) {
    for (const char* layer : {"-1", "100000000"}) {
        SCOPED_TRACE(layer);
        auto dir = TestRuntime::MakeTempDir();
        std::filesystem::create_directories(dir / "animators");
        std::filesystem::create_directories(dir / "templates");
        std::ofstream(dir / "animators/Bad.json")
            << R"({"states": [{"name": "Idle"}, {"name": "Wave", "layer": )" << layer << "}]}";
        std::ofstream(dir / "templates/Waver.json") << R"({"name": "Waver", "components": [{"type": "Animator", "controller": "Bad"}]})";
        {
            // The inner scope destroys the runtime before its asset directory is removed.
            TestRuntime t(dir);
            std::string error;
            // The template itself loads, for it only names the controller; the refusal comes at
            // Instantiate.
            auto tmpl = t->assets().Get<engine::TemplateAsset>("Waver", error);
            ASSERT_TRUE(tmpl) << error;
            engine::LogCapture log;
            EXPECT_EQ(t->Instantiate(*tmpl, glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
            EXPECT_TRUE(log.Contains("state \"Wave\" is on layer " + std::string(layer)))
                << ::testing::PrintToString(log.Texts());
        }
        std::filesystem::remove_all(dir);
    }
}
