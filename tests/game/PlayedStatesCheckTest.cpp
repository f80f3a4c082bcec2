/*
 * Checks that the scene check reports an animation state which a component plays but its animator
 * does not have. A small asset folder is written to a temporary directory, with one scene per case
 * and an animator holding a single state, and each scene must fail with a message naming the
 * object, the component and the state.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/SceneManager.h"
#include "tests/engine/TestRuntime.h"

// A state a component plays but its animator lacks fails the scene check, naming both.
TEST(PlayedStates, AStateMissingFromTheAnimatorFailsTheSceneCheck) {
    struct Case {
        // The scene's object list as JSON, and the text that must appear somewhere among the
        // errors.
        const char* objects;
        const char* expected;
    };
    std::vector<Case> cases = {
        {R"({"name": "Chair", "components": [{"type": "Animator", "controller": "Bare"}, {"type": "RockingChair"}]})",
         R"(object "Chair" component "RockingChair": animator has no state "Anim_Rocking")"},
        {R"({"name": "Mum", "components": [{"type": "Animator", "controller": "Bare"},
            {"type": "MotherAnimationHandler", "animator": "Mum"}]})",
         R"(object "Mum" component "MotherAnimationHandler": animator has no state "SeizureStanding")"},
    };
    auto dir = TestRuntime::MakeTempDir();
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "animators");
    // Holds only "Sit", so both components miss the state they play. The temporary stream closes
    // at the end of the statement, so the file is complete before it is read.
    std::ofstream(dir / "animators/Bare.json") << R"({"states": [{"name": "Sit", "length": 1}]})";
    std::string list;
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string name = "Case" + std::to_string(i);
        std::ofstream(dir / "scenes" / (name + ".json")) << "{\"objects\": [" << cases[i].objects << "]}";
        // A comma goes before every entry but the first, which keeps the list valid JSON.
        list += std::string(list.empty() ? "" : ",") + "{\"name\":\"" + name + "\",\"file\":\"scenes/" + name + ".json\"}";
    }
    std::ofstream(dir / "build.json") << "{\"scenes\":[" << list << "]}";
    {
        // Lives in its own block so that the runtime is gone before its directory is deleted.
        TestRuntime t(dir);
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].objects);
            std::vector<std::string> errors;
            EXPECT_FALSE(t->scenes().CheckScene("Case" + std::to_string(i), errors));
            std::string all;
            for (auto& e : errors) all += e + "\n";
            EXPECT_NE(all.find(cases[i].expected), std::string::npos) << all;
        }
    }
    std::filesystem::remove_all(dir);
}
