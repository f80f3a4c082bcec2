/*
 * Loads a small room from JSON on disk and checks that its colliders arrive with their fields,
 * answer raycasts, fire trigger calls and disappear with the scene. RoomAssets writes the files, a
 * runtime opened on that directory loads them, and VolumeProbe records the trigger calls in a list
 * shared across the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/TestRuntime.h"

namespace {

// The scene loader creates the probes, so a test cannot hand them a journal. They write here
// instead, and a test clears the list before loading.
std::vector<std::string> calls;

// Notes every trigger call, as a story trigger in a level would get them.
class VolumeProbe : public engine::Component {
protected:
    void OnTriggerEnter(engine::Collider* c) override { calls.push_back("enter " + c->gameObject()->name()); }
    void OnTriggerExit(engine::Collider* c) override { calls.push_back("exit " + c->gameObject()->name()); }
};
// Lets the "VolumeProbe" type named in the room's JSON be turned into this component.
REGISTER_COMPONENT(VolumeProbe);

const char* kRoom = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
  {"name": "Crate", "layer": "Interactable", "position": [0, 0.5, 3],
   "components": [{"type": "MeshCollider", "hullPoints": [[-0.5, -0.5, -0.5], [0.5, -0.5, -0.5], [0, 0.5, -0.5],
                                                         [0, 0, 0.5]]}]},
  {"name": "Doorway", "position": [0, 1.05, 0], "components": [{"type": "BoxCollider", "isTrigger": true,
     "size": [2, 2, 2]}, {"type": "VolumeProbe"}]},
  {"name": "Player", "tag": "Player", "position": [0, 1.1, 0],
   "components": [{"type": "CharacterController", "height": 1.8, "radius": 0.4, "stepOffset": 0.25,
                   "slopeLimit": 50, "skinWidth": 0.05, "center": [0, 0, 0]}]}
]})";

// Owns a temporary directory for as long as it lives. Declare it before the runtime that reads
// from it, so that the runtime is torn down first.
struct RoomAssets {
    std::filesystem::path dir = TestRuntime::MakeTempDir();
    RoomAssets() {
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes/Room.json") << kRoom;
        std::ofstream(dir / "scenes/Empty.json") << R"({"objects": []})";
        std::ofstream(dir / "build.json")
            << R"({"scenes": [{"name": "Room", "file": "scenes/Room.json"}, {"name": "Empty", "file": "scenes/Empty.json"}]})";
    }
    ~RoomAssets() { std::filesystem::remove_all(dir); }
};

}  // namespace

TEST(PhysicsScene, CollidersComeFromSceneFilesAndGoWithTheirScene) {
    RoomAssets assets;
    TestRuntime t(assets.dir);
    calls.clear();
    ASSERT_TRUE(t->scenes().LoadSceneNow("Room"));

    auto* cc = t.Must("Player")->GetComponent<engine::CharacterController>();
    EXPECT_FLOAT_EQ(cc->height, 1.8f);
    EXPECT_FLOAT_EQ(cc->stepOffset, 0.25f);
    EXPECT_FLOAT_EQ(cc->skinWidth, 0.05f);
    auto crate = t->physics().Raycast({0, 0.2f, 0}, {0, 0, 1}, 5, 1u << engine::Layers::NameToLayer("Interactable"));
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->gameObject()->name(), "Crate");
    // Comes down well clear of the crate and the doorway. The floor's top is at -0.5 + 0.5 = 0, so
    // the distance is 5.
    auto floor = t->physics().Raycast({5, 5, 5}, {0, -1, 0});
    ASSERT_TRUE(floor);
    EXPECT_FLOAT_EQ(floor->distance, 5);

    // The player already stands in the doorway, and three frames of staying there must give one
    // enter call. The volume begins at y = 0.05, just above the floor, so the floor is not
    // reported.
    t.Frames(3);
    EXPECT_EQ(calls, std::vector<std::string>{"enter Player"});
    ASSERT_TRUE(t->scenes().LoadSceneNow("Empty"));
    t.Frames(3);
    EXPECT_EQ(calls, std::vector<std::string>{"enter Player"}) << "an unloaded scene reports no exits";
    EXPECT_EQ(t->physics().colliderCount(), 0u);
}
