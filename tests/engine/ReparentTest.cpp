/*
 * Checks that changing an object's parent switches its components and colliders off or on when the
 * new parent's active state differs. A journal shows the lifecycle calls, and a raycast shows
 * whether the collider still takes part.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/Recorder.h"
#include "tests/engine/TestRuntime.h"

using engine::GameObject;
using Entries = std::vector<std::string>;

// Moving an object in or out of an inactive parent switches it off or on like SetActive does.
TEST(Reparenting, UnderAnInactiveParentSwitchesOffAndOutOfItSwitchesOn) {
    // Declared before the runtime, so it is still there if recorders write to it during teardown.
    Journal j;
    TestRuntime t;
    t->scenes().LoadSceneNow("Empty");
    GameObject* shelf = t->CreateObject("shelf");
    shelf->SetActive(false);

    GameObject* waiting = t->CreateObject("waiting");
    waiting->transform()->SetParent(shelf->transform());
    waiting->AddComponent<Recorder>(&j, "w");
    waiting->transform()->SetParent(nullptr);
    EXPECT_EQ(j.entries, (Entries{"w.Awake", "w.OnEnable"}));
    t.Frames(1);
    EXPECT_EQ(j.Count("w.Start"), 1);
    EXPECT_EQ(j.Count("w.Update"), 1);

    j.entries.clear();
    GameObject* box = t->CreateObject("box");
    box->AddComponent<Recorder>(&j, "b");
    box->AddComponent<engine::BoxCollider>();
    box->transform()->setPosition({0, 0, 5});
    ASSERT_TRUE(t->physics().Raycast({0, 0, 0}, {0, 0, 1}));
    // Drops the calls from setting up the box, so that OnDisable has to be the only entry.
    j.entries.clear();
    box->transform()->SetParent(shelf->transform());
    EXPECT_EQ(j.entries, (Entries{"b.OnDisable"}));
    EXPECT_FALSE(t->physics().Raycast({0, 0, 0}, {0, 0, 1})) << "put away on an inactive shelf";
    box->transform()->SetParent(nullptr);
    EXPECT_TRUE(t->physics().Raycast({0, 0, 0}, {0, 0, 1}));
    t.Frames(1);
    // The first OnEnable was cleared with the setup, so this one comes from leaving the shelf.
    EXPECT_EQ(j.Count("b.OnEnable"), 1);
}
