/*
 * Checks the built character models against the animator files that drive them. Bodies() walks the
 * scene and template JSON and lists each object with a skinned model, and the test loads that
 * model and compares its clips with the states of the object's controller.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/render/ModelAsset.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(BONKEROO_TEST_DIR) / "../assets";

struct Body {
    std::string where, controller, model;
};

// Every object of the game's scenes and templates drawn as a skinned model and animated.
void Collect(const nlohmann::json& o, const std::string& where, std::vector<Body>& out) {
    std::string here = where + "/" + o.value("name", o.value("template", "?"));
    std::string controller, model;
    for (auto& c : o.value("components", nlohmann::json::array())) {
        if (c.value("type", "") == "Animator") controller = c.value("controller", "");
        if (c.value("type", "") == "SkinnedMeshRenderer") model = c.value("model", "");
    }
    // The controller stays empty when the Animator is not on the same object as the renderer.
    if (!model.empty()) out.push_back({here, controller, model});
    for (auto& child : o.value("children", nlohmann::json::array())) Collect(child, here, out);
}

std::vector<Body> Bodies() {
    std::vector<Body> out;
    for (const char* folder : {"scenes", "templates"})
        for (auto& entry : std::filesystem::directory_iterator(kAssets / folder)) {
            nlohmann::json j = nlohmann::json::parse(std::ifstream(entry.path()));
            std::string file = std::string(folder) + "/" + entry.path().filename().string();
            // A file with an "objects" list holds several roots; otherwise the file itself is the
            // one root object.
            if (j.contains("objects"))
                for (auto& o : j["objects"]) Collect(o, file, out);
            else
                Collect(j, file, out);
        }
    return out;
}

}  // namespace

// The story waits on state lengths; the model's clip of the same name must last as long.
TEST(CharacterModels, EveryAnimatedStateOfAModelHasItsClipOfTheSameLength) {
    std::vector<Body> bodies = Bodies();
    EXPECT_GE(bodies.size(), 2u);
    for (const Body& b : bodies) {
        SCOPED_TRACE(b.where + " (" + b.model + ")");
        engine::ModelAsset m;
        std::string error;
        ASSERT_TRUE(engine::LoadModel((std::filesystem::path(BONKEROO_BUILT_MODELS) / (b.model + ".gltf")).string(),
                                      b.model, m, error))
            << error;
        // Without a controller there are no states to compare, so only the loading of the model is
        // checked.
        if (b.controller.empty()) continue;
        nlohmann::json controller = nlohmann::json::parse(std::ifstream(kAssets / "animators" / (b.controller + ".json")));
        for (auto& s : controller["states"]) {
            std::string state = s["name"];
            const engine::ModelClip* clip = m.Clip(state);
            ASSERT_NE(clip, nullptr) << "no clip \"" << state << "\"";
            // A state that gives no length counts as one second.
            EXPECT_NEAR(clip->length, s.value("length", 1.0f), 1e-4f) << state;
        }
    }
}
